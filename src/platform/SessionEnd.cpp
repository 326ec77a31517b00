#include "platform/SessionEnd.h"

#include <QGuiApplication>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe, for the handler; one program has one session end.
volatile sig_atomic_t signalPipe = -1;

void onSignal(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    if (signalPipe >= 0) (void)!::write(signalPipe, &byte, 1);
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd(std::function<void()> endSession) : m_endSession(std::move(endSession)) {
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        signalPipe = m_pipe[1];
        m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readSignal(); });
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND: a second signal, when the first did not end the program, does.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        for (int s : Signals)
            ::sigaction(s, &action, nullptr);
    }
    // The session manager asks the program to save before the session ends; the window
    // is closed there as at a signal. It is asked not to start the program again when
    // it restores the session: the autostart shortcut already starts it, and two
    // windows would greet.
#ifndef QT_NO_SESSIONMANAGER
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            manager.setRestartHint(QSessionManager::RestartNever);
            m_endSession();
        });
        connect(gui, &QGuiApplication::saveStateRequest, this, [](QSessionManager& manager) {
            manager.setRestartHint(QSessionManager::RestartNever);
        });
    }
#endif
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { m_endSession(); });
}

SessionEnd::~SessionEnd() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : Signals)
        ::sigaction(s, &action, nullptr);
    signalPipe = -1;
    delete m_notifier;
    for (int fd : m_pipe)
        if (fd >= 0) ::close(fd);
}

void SessionEnd::readSignal() {
    char bytes[16];
    bool any = false;
    ssize_t n;
    while ((n = ::read(m_pipe[0], bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR))
        any = any || n > 0;
    if (any) m_endSession();
}
