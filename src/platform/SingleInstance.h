#pragma once
// One window per user: the first start listens on a Unix socket, a second start asks
// it to come to the front and ends. The socket lies in a folder only the user can
// enter ($XDG_RUNTIME_DIR/tavelin, else the settings folder's "instance"); only the
// user's own processes are answered (SO_PEERCRED). A lock held for the life of the
// first start tells a live socket from one left behind by a crash, which is then
// replaced. Plain POSIX with a QSocketNotifier: Qt Network stays out of the start.
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The folder the socket and lock go in: $XDG_RUNTIME_DIR/tavelin when that is set,
    // else `fallback`.
    static QString defaultFolder(const QString& fallback);

    explicit SingleInstance(QString folder);
    ~SingleInstance() override;

    enum class Role {
        First,   // this start shows the window and now listens
        Second,  // a running start was asked to come to the front
        Unknown, // no socket could be used (folder unsafe or unusable): start anyway
    };
    // Called once, before the window is built. For Second, the caller ends.
    Role claim();
    // What a second start asks of the first: it comes to the front.
    void setRaiseHandler(std::function<void()> onRaise) { m_onRaise = std::move(onRaise); }

    QString socketPath() const;

  private:
    bool prepareFolder();
    bool listen();
    bool askRunning();
    void acceptOne();

    QString m_folder;
    int m_lockFd = -1;
    int m_listenFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_onRaise;
};
