#pragma once
// One window per user: the first start listens on a Unix socket, a second start asks
// it to come to the front and ends. The socket lies in a folder only the user can
// enter ($XDG_RUNTIME_DIR/tavelin, else the settings folder's "instance"); only the
// user's own processes are answered (SO_PEERCRED). A lock held for the life of the
// first start tells a live socket from one left behind by a crash, which is then
// replaced. Plain POSIX with a QSocketNotifier: Qt Network stays out of the start.
//
// What a second start sends: the line "raise", and where it has an activation token
// for the window (Wayland), the line "token " with the token. A token comes from
// outside (the launcher's environment), so both ends take only a short one of
// printable ASCII without blanks; an unfit token is dropped and the window is raised
// without it.
#include <QByteArray>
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
    // Called once, before the window is built. For Second, the caller ends. `token`
    // gives the activation token that a second start passes on; it is asked only when
    // a first start is running.
    Role claim(const std::function<QByteArray()>& token = {});
    // What a second start asks of the first: it comes to the front, with the
    // activation token the second start passed on (empty when none, or none fit).
    void setRaiseHandler(std::function<void(const QByteArray& token)> onRaise) {
        m_onRaise = std::move(onRaise);
    }

    // A token fit to be passed on: 1 to MaxTokenLength bytes, each printable ASCII
    // and no blank.
    static constexpr int MaxTokenLength = 255;
    static bool isFitToken(const QByteArray& token);

    QString socketPath() const;

  private:
    bool prepareFolder();
    bool listen();
    bool askRunning(const QByteArray& token);
    void acceptOne();

    QString m_folder;
    int m_lockFd = -1;
    int m_listenFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void(const QByteArray&)> m_onRaise;
};
