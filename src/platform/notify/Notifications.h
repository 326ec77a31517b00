#pragma once
// Desktop notifications as the freedesktop.org notification service gives them: the
// server's capabilities, a notification sent or replaced, and what comes back (an
// action chosen, the notification closed, the server gone). The program uses the
// D-Bus implementation (DBusNotifications.h); the automation driver puts one in its
// place that has no server.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <utility>

struct NotificationRequest {
    QString appName;
    QString appIcon;
    QString summary;
    QString body;
    QList<std::pair<QString, QString>> actions; // key and label, in order
    QVariantMap hints;
    quint32 replacesId = 0;   // 0: a new notification
    int expireTimeoutMs = -1; // -1: as the server decides
};

class INotifications {
  public:
    virtual ~INotifications() = default;
    // What the server says it can do ("actions", "body-markup", …); empty when no
    // server answers.
    virtual QStringList capabilities() = 0;
    // Shows or replaces a notification; its id, or 0 when the server did not take it.
    virtual quint32 notify(const NotificationRequest& request) = 0;
    virtual void close(quint32 id) = 0;
    // An action of a notification of ours was chosen (id, action key).
    virtual void setActionHandler(std::function<void(quint32, const QString&)> handler) = 0;
    // A notification of ours was closed (id, reason: 1 expired, 2 dismissed, 3 closed
    // by a call, 4 other).
    virtual void setClosedHandler(std::function<void(quint32, quint32)> handler) = 0;
    // The server left the bus after it had answered.
    virtual void setServerLostHandler(std::function<void()> handler) = 0;
};
