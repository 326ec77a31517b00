#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// QT_LOGGING_RULES="tavelin.instance.info=true" shows what the instances say.
Q_LOGGING_CATEGORY(lcInstance, "tavelin.instance", QtWarningMsg)

namespace {

constexpr char RaiseRequest[] = "raise\n";
constexpr char TokenLine[] = "token ";
constexpr char Answer[] = "ok\n";
// The longest request: the raise line and a token line with the longest token.
constexpr int MaxRequest =
    int(sizeof RaiseRequest) + int(sizeof TokenLine) + SingleInstance::MaxTokenLength + 1;
// How long a second start waits for a first one that holds the lock but does not
// listen yet (it is just starting), and for its answer.
constexpr int ConnectTries = 40;
constexpr int ConnectPauseMs = 50;
constexpr int AnswerWaitMs = 2000;

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool fillAddress(const QByteArray& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

bool peerIsUs(int fd) {
    ucred cred{};
    socklen_t length = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
    return cred.uid == getuid();
}

// Waits for the fd to become readable; false on timeout or error.
bool waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = send(fd, data, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

QString SingleInstance::defaultFolder(const QString& fallback) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(QFile::decodeName(runtime)))
        return QFile::decodeName(runtime) + QStringLiteral("/tavelin");
    return fallback;
}

SingleInstance::SingleInstance(QString folder) : m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    delete m_notifier;
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        // Only the holder of the lock owns the socket's name.
        ::unlink(native(socketPath()).constData());
    }
    if (m_lockFd >= 0) ::close(m_lockFd);
}

QString SingleInstance::socketPath() const {
    return m_folder + QStringLiteral("/socket");
}

bool SingleInstance::prepareFolder() {
    const QByteArray folder = native(m_folder);
    QDir().mkpath(QFileInfo(m_folder).absolutePath());
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) return false;
    // The folder must be ours and closed to others, and no link to somewhere else.
    struct stat st {};
    if (::lstat(folder.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
        qCWarning(lcInstance, "%s: Ordner gehört nicht allein dem Benutzer, kein Einzelstart",
                  folder.constData());
        return false;
    }
    return true;
}

bool SingleInstance::isFitToken(const QByteArray& token) {
    if (token.isEmpty() || token.size() > MaxTokenLength) return false;
    for (const char c : token)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

SingleInstance::Role SingleInstance::claim(const std::function<QByteArray()>& token) {
    if (!prepareFolder()) return Role::Unknown;
    sockaddr_un address;
    if (!fillAddress(native(socketPath()), address)) return Role::Unknown;

    const QByteArray lock = native(m_folder + QStringLiteral("/lock"));
    m_lockFd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0) return Role::Unknown;
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
        // No start holds the lock: a socket still there was left behind.
        if (listen()) return Role::First;
        return Role::Unknown;
    }
    ::close(m_lockFd);
    m_lockFd = -1;
    if (askRunning(token ? token() : QByteArray())) return Role::Second;
    // A first start that does not answer keeps nobody from their window.
    qCWarning(lcInstance, "Tavelin läuft schon, antwortet aber nicht");
    return Role::Unknown;
}

bool SingleInstance::listen() {
    const QByteArray path = native(socketPath());
    sockaddr_un address;
    fillAddress(path, address);
    ::unlink(path.constData());
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0) return false;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 4) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_notifier = new QSocketNotifier(m_listenFd, QSocketNotifier::Read);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { acceptOne(); });
    return true;
}

bool SingleInstance::askRunning(const QByteArray& token) {
    sockaddr_un address;
    fillAddress(native(socketPath()), address);
    // One write, so that the first start reads the whole request at once.
    QByteArray request(RaiseRequest);
    if (isFitToken(token)) request += TokenLine + token + '\n';
    for (int attempt = 0; attempt < ConnectTries; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            bool answered = false;
            if (peerIsUs(fd) &&
                writeAll(fd, request.constData(), static_cast<size_t>(request.size())) &&
                waitReadable(fd, AnswerWaitMs)) {
                char buffer[8] = {};
                answered = ::recv(fd, buffer, sizeof buffer - 1, 0) > 0 &&
                           std::strncmp(buffer, Answer, sizeof Answer - 1) == 0;
            }
            ::close(fd);
            return answered;
        }
        ::close(fd);
        ::usleep(ConnectPauseMs * 1000);
    }
    return false;
}

void SingleInstance::acceptOne() {
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    if (!peerIsUs(fd)) {
        ::close(fd);
        return;
    }
    // The request is a few bytes written right after connecting; a peer that sends
    // nothing, or less than a whole request, is given up after a short wait, so it
    // cannot hold up the window.
    QByteArray request;
    QElapsedTimer waited;
    waited.start();
    char buffer[MaxRequest + 1];
    while (request.size() <= MaxRequest) {
        const int left = 200 - static_cast<int>(waited.elapsed());
        if (left <= 0 || !waitReadable(fd, left)) break;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0) break;
        request.append(buffer, got);
        // Complete: the raise line alone, or it and one more whole line.
        if (request == RaiseRequest || (request.startsWith(RaiseRequest) &&
                                        request.endsWith('\n') && request.count('\n') == 2))
            break;
    }
    if (request.startsWith(RaiseRequest)) {
        QByteArray token;
        const QByteArray rest = request.mid(sizeof RaiseRequest - 1);
        if (rest.startsWith(TokenLine) && rest.endsWith('\n') && rest.count('\n') == 1)
            token = rest.mid(sizeof TokenLine - 1).chopped(1);
        if (!isFitToken(token)) token.clear();
        qCInfo(lcInstance, "Zweiter Start: Fenster nach vorn%s",
               token.isEmpty() ? "" : ", mit Aktivierungsmarke");
        writeAll(fd, Answer, sizeof Answer - 1);
        ::close(fd);
        if (m_onRaise) m_onRaise(token);
        return;
    }
    ::close(fd);
}
