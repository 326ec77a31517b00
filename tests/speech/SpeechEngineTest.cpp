// Reading aloud through the real engine: Qt TextToSpeech's speech-dispatcher engine,
// talking to a speech-dispatcher started for the test with its own configuration, its
// espeak-ng module and its sound sent to libao's null driver, so no sound device is
// needed. The engine reaches Speaking and returns to Ready; it can be stopped; a server
// that is not there, or that dies in the middle of a verse, ends in Failed without
// hanging the program.
#include "platform/plugins/LazyServices.h"
#include "platform/speech/QtSpeech.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "SpeechEngineTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return &instance;
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Runs the event loop until `done` holds or time is up; whether it held.
template <typename Done> bool waitFor(Done done, int maxMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < maxMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A speech-dispatcher of the test's own: its configuration, socket, logs and the home
// its modules see (where libao is told to play into nothing) in a temporary folder.
class SpeechServer {
  public:
    // Empty when the server runs, else why not.
    QString start() {
        if (!m_dir.isValid()) return QStringLiteral("no temporary folder");
        const QString server = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
        if (server.isEmpty()) return QStringLiteral("speech-dispatcher is not installed");
        const QString module = QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_espeak-ng");
        if (!QFileInfo::exists(module))
            return QStringLiteral("its espeak-ng module (speech-dispatcher-espeak-ng) is not "
                                  "installed");
        const QDir root(m_dir.path());
        for (const char* sub : {"conf/modules", "home", "run", "log"})
            root.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray conf = "LogLevel 3\n"
                                "AudioOutputMethod \"libao\"\n"
                                "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                                "DefaultModule espeak-ng\n"
                                "DefaultLanguage \"de\"\n";
        if (!writeFile(root.filePath(QStringLiteral("conf/speechd.conf")), conf) ||
            !writeFile(root.filePath(QStringLiteral("conf/modules/espeak-ng.conf")), "") ||
            !writeFile(root.filePath(QStringLiteral("home/.libao")), "default_driver=null\n"))
            return QStringLiteral("cannot write the configuration");

        m_socket = root.filePath(QStringLiteral("run/speechd.sock"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(server);
        m_process.setArguments(
            {QStringLiteral("--run-single"), QStringLiteral("--config-dir"),
             root.filePath(QStringLiteral("conf")), QStringLiteral("--communication-method"),
             QStringLiteral("unix_socket"), QStringLiteral("--socket-path"), m_socket,
             QStringLiteral("--log-dir"), root.filePath(QStringLiteral("log")),
             QStringLiteral("--timeout"), QStringLiteral("0")});
        // The server talks a lot (every voice it finds); a full pipe would stop it.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return QStringLiteral("speech-dispatcher did not start");
        if (!waitFor([this] { return QFileInfo::exists(m_socket); }, 10000)) {
            QFile log(root.filePath(QStringLiteral("log/speech-dispatcher.log")));
            const QByteArray tail = log.open(QIODevice::ReadOnly) ? log.readAll().right(2000) : "";
            return QStringLiteral("speech-dispatcher made no socket; its log ends: ") +
                   QString::fromLocal8Bit(tail);
        }
        return {};
    }

    QString address() const { return QStringLiteral("unix_socket:") + m_socket; }
    void kill() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    ~SpeechServer() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) kill();
    }

  private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
};

class SpeechEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        ASSERT_FALSE(QtSpeech::preferredEngine().isEmpty())
            << "Qt TextToSpeech has no engine (qt6-speech-speechd-plugin)";
    }
    void TearDown() override { qunsetenv("SPEECHD_ADDRESS"); }

    // A speech engine for the server, with every state it reports.
    std::unique_ptr<QtSpeech> engineFor(const SpeechServer& server) {
        qputenv("SPEECHD_ADDRESS", server.address().toLocal8Bit());
        auto speech = std::make_unique<QtSpeech>();
        speech->setStateHandler([this](SpeechState s) { seen.push_back(s); });
        return speech;
    }
    bool saw(SpeechState s) const { return std::find(seen.begin(), seen.end(), s) != seen.end(); }

    std::vector<SpeechState> seen;
};

const QString Verse = QStringLiteral("Psalm 118, Vers 24. Dies ist der Tag, den der HERR macht; "
                                     "lasst uns freuen und fröhlich an ihm sein.");

TEST_F(SpeechEngine, SpeaksAndReturnsToReady) {
    SpeechServer server;
    const QString why = server.start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    auto speech = engineFor(server);
    EXPECT_TRUE(speech->available());
    speech->say(Verse);
    EXPECT_TRUE(waitFor([&] { return saw(SpeechState::Speaking); }, 20000));
    EXPECT_TRUE(waitFor([&] { return speech->state() == SpeechState::Ready; }, 60000));
    EXPECT_FALSE(saw(SpeechState::Failed));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), SpeechState::Ready);
}

// As the program has it: the plugin loaded on the first question, then the engine.
TEST_F(SpeechEngine, ThroughThePlugin) {
    SpeechServer server;
    const QString why = server.start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    qputenv("SPEECHD_ADDRESS", server.address().toLocal8Bit());
    LazySpeech speech;
    speech.setStateHandler([this](SpeechState s) { seen.push_back(s); });
    EXPECT_EQ(speech.state(), SpeechState::Ready);
    ASSERT_TRUE(speech.available());
    speech.say(Verse);
    EXPECT_TRUE(waitFor([&] { return saw(SpeechState::Speaking); }, 20000));
    EXPECT_TRUE(waitFor([&] { return speech.state() == SpeechState::Ready; }, 60000));
    EXPECT_FALSE(saw(SpeechState::Failed));
}

TEST_F(SpeechEngine, StopEndsTheReading) {
    SpeechServer server;
    const QString why = server.start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    auto speech = engineFor(server);
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += Verse + u' ';
    speech->say(longText);
    ASSERT_TRUE(waitFor([&] { return speech->state() == SpeechState::Speaking; }, 20000));
    speech->stop();
    EXPECT_EQ(speech->state(), SpeechState::Ready);
    // The engine stays usable.
    seen.clear();
    speech->say(Verse);
    EXPECT_TRUE(waitFor([&] { return saw(SpeechState::Speaking); }, 20000));
    EXPECT_TRUE(waitFor([&] { return speech->state() == SpeechState::Ready; }, 60000));
}

TEST_F(SpeechEngine, NoServerFailsAtOnce) {
    QTemporaryDir nowhere;
    qputenv("SPEECHD_ADDRESS",
            (QStringLiteral("unix_socket:") + nowhere.filePath(QStringLiteral("none.sock")))
                .toLocal8Bit());
    QtSpeech speech;
    speech.setStateHandler([this](SpeechState s) { seen.push_back(s); });
    QElapsedTimer clock;
    clock.start();
    speech.say(Verse);
    EXPECT_EQ(speech.state(), SpeechState::Failed);
    EXPECT_FALSE(speech.available()); // not asked again
    EXPECT_LT(clock.elapsed(), 15000);
}

TEST_F(SpeechEngine, ServerDyingMidVerseEndsTheReading) {
    SpeechServer server;
    const QString why = server.start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    auto speech = engineFor(server);
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += Verse + u' ';
    speech->say(longText);
    ASSERT_TRUE(waitFor([&] { return speech->state() == SpeechState::Speaking; }, 20000));
    server.kill();
    EXPECT_TRUE(waitFor([&] { return speech->state() != SpeechState::Speaking; }, 20000));
    EXPECT_EQ(speech->state(), SpeechState::Failed);
    // Stopping and reading again on a dead server return at once.
    QElapsedTimer clock;
    clock.start();
    speech->stop();
    speech->say(Verse);
    EXPECT_LT(clock.elapsed(), 15000);
}

} // namespace
