#pragma once
// The end of a session, from wherever it comes: SIGTERM, SIGINT and SIGHUP (a logout,
// a shutdown, Ctrl+C in a terminal, a closed terminal) and the session manager's end
// run one handler, which closes the window as the user would, so that what closing
// stores is stored. A signal handler may do almost nothing, so it only writes a byte
// into a pipe; the event loop reads it and calls the handler. A second signal of the
// same kind ends the program at once, as if none had been caught. The session manager
// is asked never to restart the program itself.
#include <QObject>
#include <functional>

class QSocketNotifier;

class SessionEnd : public QObject {
    Q_OBJECT
  public:
    // Catches the signals from now on; needs the application object.
    explicit SessionEnd(std::function<void()> endSession);
    ~SessionEnd() override;

  private:
    void readSignal();

    std::function<void()> m_endSession;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};
