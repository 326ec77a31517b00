/*
 * QtSpeech makes a QTextToSpeech engine on first say, preferring speechd and a German locale, and
 * turns the engine's states into SpeechState, reported through the handler only when it changes.
 * Each say starts a one-second watch that fails the reading when it runs past a length-based limit
 * or when the speechd socket refuses connections. Failing drops the engine, so the next say builds
 * a new one; only an engine that cannot be made at all sets m_broken, which stops further
 * attempts. stop() and the destructor cut reading off at once.
 */
#include "platform/speech/QtSpeech.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTextToSpeech>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Even a slow voice reads some 5 characters a second; a reading that takes far longer
// than that has hung.
constexpr qint64 LongestStartMs = 30000;
// The limit grows with the text: 100 characters give 30000 + 200 * 100 = 50000 ms.
constexpr qint64 LongestPerCharacterMs = 200;

// Where the speech-dispatcher engine talks to its server, as libspeechd finds it; empty
// when it is not a local socket.
QString speechdSocket() {
    // When SPEECHD_ADDRESS is set, only its unix_socket: form gives a path ("unix_socket:/tmp/s"
    // gives "/tmp/s"); any other form gives empty, which serverAlive treats as alive.
    const QString address = qEnvironmentVariable("SPEECHD_ADDRESS");
    if (!address.isEmpty()) {
        const QString prefix = QStringLiteral("unix_socket:");
        return address.startsWith(prefix) ? address.mid(prefix.size()) : QString();
    }
    // Otherwise the socket under the user's runtime folder, or empty when there is none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) return {};
    return QDir(runtime).filePath(QStringLiteral("speech-dispatcher/speechd.sock"));
}
} // namespace

QtSpeech::QtSpeech() {
    m_watch.setInterval(1000);
    connect(&m_watch, &QTimer::timeout, this, [this] { watch(); });
}

QtSpeech::~QtSpeech() {
    // Reading must not outlive the window it was started from.
    if (m_engine) m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
}

// speechd when offered, else Qt's first engine; empty when no engine is installed.
QString QtSpeech::preferredEngine() {
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.contains(QStringLiteral("speechd"))) return QStringLiteral("speechd");
    return engines.value(0);
}

// No engine is made here; false only after a failed creation or when no engine is installed.
bool QtSpeech::available() {
    if (m_broken) return false;
    if (m_engine) return true;
    return !preferredEngine().isEmpty();
}

bool QtSpeech::engine() {
    if (m_engine) return true;
    if (m_broken) return false;
    const QString name = preferredEngine();
    if (name.isEmpty()) {
        m_broken = true;
        return false;
    }
    m_engineName = name;
    m_engine = new QTextToSpeech(name, this);
    // An engine in Error right after it is made is deleted and m_broken set, so it is never tried
    // again.
    if (m_engine->state() == QTextToSpeech::Error) {
        delete m_engine;
        m_engine = nullptr;
        m_broken = true;
        return false;
    }
    // A German voice where the engine has one; the engine's own choice otherwise.
    const QList<QLocale> locales = m_engine->availableLocales();
    // The last German locale wins unless one for Germany comes first: [de_AT, de_CH] gives de_CH,
    // [de_AT, de_DE, de_CH] gives de_DE; with none, de_DE is asked for.
    QLocale german(QLocale::German, QLocale::Germany);
    for (const QLocale& locale : locales) {
        if (locale.language() != QLocale::German) continue;
        german = locale;
        if (locale.territory() == QLocale::Germany) break;
    }
    m_engine->setLocale(german);
    connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking) {
            // m_started lets watch tell a reading that has finished (Speaking, then Ready) from
            // one that has not begun.
            m_started = true;
            setState(SpeechState::Speaking);
        } else if (state == QTextToSpeech::Error) {
            fail();
        } else if (state == QTextToSpeech::Ready) {
            setState(SpeechState::Ready);
        }
    });
    return true;
}

void QtSpeech::say(const QString& text) {
    if (!engine()) {
        setState(SpeechState::Failed);
        return;
    }
    // The previous text is cut off before the timers restart, and m_started is cleared after the
    // stop, so the watch waits for the new text to begin.
    m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
    m_longestMs = LongestStartMs + LongestPerCharacterMs * text.size();
    m_started = false;
    m_reading.start();
    m_watch.start();
    m_engine->say(text);
    if (m_engine->state() == QTextToSpeech::Error) fail();
}

// Stops itself once the engine is gone or the text has been read through.
void QtSpeech::watch() {
    if (!m_engine || (m_started && m_state == SpeechState::Ready)) {
        m_watch.stop();
        return;
    }
    if (m_reading.elapsed() > m_longestMs || !serverAlive()) fail();
}

bool QtSpeech::serverAlive() const {
    // Only speechd is checked; a path that is empty or too long for sun_path (with its terminating
    // NUL) counts as alive.
    if (m_engineName != QLatin1String("speechd")) return true;
    const QByteArray path = QFile::encodeName(speechdSocket());
    sockaddr_un address{};
    if (path.isEmpty() || path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return true;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    // Only a refused connection or a missing socket means the server is gone; any other error
    // counts as alive.
    const bool refused =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        (errno == ECONNREFUSED || errno == ENOENT);
    ::close(fd);
    return !refused;
}

// The engine is cut off from this object before it goes, and deleteLater is used because fail can
// run inside the engine's own stateChanged emission.
void QtSpeech::fail() {
    m_watch.stop();
    if (m_engine) {
        // A connection whose server has gone takes no more calls; the next text gets a
        // new engine (which may start the server again).
        m_engine->disconnect(this);
        m_engine->deleteLater();
        m_engine = nullptr;
    }
    setState(SpeechState::Failed);
}

// Ready is reported only when the state was something else, even when there is no engine.
void QtSpeech::stop() {
    m_watch.stop();
    if (m_engine) m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
    if (m_state != SpeechState::Ready) setState(SpeechState::Ready);
}

void QtSpeech::setStateHandler(std::function<void(SpeechState)> handler) {
    m_handler = std::move(handler);
}

// Repeated states are swallowed: the handler sees each change once.
void QtSpeech::setState(SpeechState state) {
    if (state == m_state) return;
    m_state = state;
    if (m_handler) m_handler(state);
}
