#pragma once
// Notifications through org.freedesktop.Notifications on the session bus (QtDBus).
// Only signals from the name's owner of the moment are taken, and only for the ids
// this object got from it.
#include "platform/notify/Notifications.h"

#include <QObject>
#include <QSet>
#include <memory>

class QDBusServiceWatcher;

class DBusNotifications : public QObject, public INotifications {
    Q_OBJECT
  public:
    DBusNotifications();
    ~DBusNotifications() override;

    QStringList capabilities() override;
    quint32 notify(const NotificationRequest& request) override;
    void close(quint32 id) override;
    void setActionHandler(std::function<void(quint32, const QString&)> handler) override;
    void setClosedHandler(std::function<void(quint32, quint32)> handler) override;
    void setServerLostHandler(std::function<void()> handler) override;

  private slots:
    void onActionInvoked(uint id, const QString& key);
    void onNotificationClosed(uint id, uint reason);
    void onServiceGone();

  private:
    bool connectSignals();

    bool m_connected = false;
    QSet<quint32> m_ids;
    QDBusServiceWatcher* m_watcher = nullptr;
    std::function<void(quint32, const QString&)> m_action;
    std::function<void(quint32, quint32)> m_closed;
    std::function<void()> m_lost;
};
