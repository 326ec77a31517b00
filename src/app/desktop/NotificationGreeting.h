#pragma once
// The greeting of a login start as a desktop notification instead of the window: the
// verse the window would show, with "Nächster Vers" (the next draw, in the same
// notification) and "Öffnen" (the window, on that verse). Whatever keeps the
// notification from greeting (no server, one without actions, a server that leaves)
// opens the window instead, so the user is greeted either way.
#include <QList>
#include <QString>
#include <functional>

#include "app/FrmTipView.h"
#include "app/Session.h"
#include "platform/notify/Notifications.h"
#include "text/notify/NotificationText.h"

class NotificationGreeting {
  public:
    struct Hooks {
        std::function<void()> nextVerse;  // the next draw, in the window not yet shown
        std::function<void()> openWindow; // the window shown, as a start shows it
        std::function<void()> end;        // the program ends
        // Runs a command by the program's one rule for commands (after a read).
        std::function<void(std::function<void()>)> run;
    };

    NotificationGreeting(const Session& state, IFrmTipView& view, INotifications& notifications,
                         Hooks hooks);

    // Whether the desktop can greet by notification: a server answers and offers actions.
    bool serverCanGreet();
    // Sends the verse on screen (a new notification, or the shown one replaced); the
    // window greets when the server does not take it.
    void send();
    // The window opened (from the notification, or by a second start); the
    // notification goes.
    void open();
    // A notification is shown and the window has not been opened.
    bool waiting() const { return m_id != 0 && !m_opened; }

    static constexpr const char* NextAction = "next";
    static constexpr const char* OpenAction = "open";

  private:
    QList<StyledRun> verseRuns() const;
    QString summary() const;
    void onAction(quint32 id, const QString& key);
    void onClosed(quint32 id, quint32 reason);

    const Session& m_state;
    IFrmTipView& m_view;
    INotifications& m_notifications;
    Hooks m_hooks;
    bool m_markup = false;
    quint32 m_id = 0;
    bool m_opened = false;
};
