// The built program on a Wayland desktop of its own: weston's headless backend, with its
// socket in the test's runtime folder. The program runs natively there (no X display is
// given), shows its verse, keeps a position saved on another desktop, ends on SIGTERM
// as closing the window ends it, hands a second start over, and prints nothing.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <unistd.h>

#include "ProgramRun.h"

namespace {

const QString RaiseLog = QStringLiteral("Zweiter Start: Fenster nach vorn");
const QString WithToken = QStringLiteral(", mit Aktivierungsmarke");
const QString SizeOnly = QStringLiteral(
    "Die Position kann auf diesem Desktop nicht gespeichert werden; die Größe ist gespeichert.");

// A weston of the test's own, ended (with its helper clients) when the test ends.
class Weston {
  public:
    explicit Weston(const ProgramHome& home) {
        static int count = 0;
        m_socket = QStringLiteral("tavelin-test-%1-%2").arg(::getpid()).arg(++count);
        m_path = home.runtimeFolder() + u'/' + m_socket;
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty()) return;
        QProcessEnvironment env = home.environment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(weston, {QStringLiteral("--backend=headless-backend.so"),
                                 QStringLiteral("--socket=") + m_socket,
                                 QStringLiteral("--no-config"), QStringLiteral("--idle-time=0")});
    }
    ~Weston() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Waits until weston takes clients; false (with its output in `log`) when it did
    // not come up.
    bool ready() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000 && m_process.state() != QProcess::NotRunning) {
            if (QFileInfo::exists(m_path)) return true;
            QThread::msleep(50);
        }
        return false;
    }
    QString log() { return QString::fromUtf8(m_process.readAll()); }

    // The environment of a program on this desktop and on no other.
    QProcessEnvironment environment(const ProgramHome& home) const {
        QProcessEnvironment env = home.environment();
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        return env;
    }

  private:
    QProcess m_process;
    QString m_socket, m_path;
};

#define START_WESTON(home, weston)                                                                 \
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())                        \
        GTEST_FAIL() << "weston is a test package";                                                \
    Weston weston(home);                                                                           \
    ASSERT_TRUE(weston.ready()) << weston.log().toStdString()

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

const QByteArray SavedPosition = "FensterPosLinks=1500\nFensterPosOben=1200\n"
                                 "FensterPosWeite=9000\nFensterPosHöhe=7500\n";

// The window's program on this desktop, with the given logging rules.
QProcessEnvironment onWeston(const Weston& weston, const ProgramHome& home,
                             const QStringList& rules) {
    QProcessEnvironment env = weston.environment(home);
    if (!rules.isEmpty()) env.insert(QStringLiteral("QT_LOGGING_RULES"), rules.join(u';'));
    return env;
}

class Window : public RunningWindow {
  public:
    Window(const Weston& weston, const ProgramHome& home, const QStringList& rules = {})
        : RunningWindow(home, onWeston(weston, home, rules)) {}
};

TEST(Wayland, RunsNativelyEndsOnSigtermAndKeepsTheSavedPosition) {
    ProgramHome home;
    START_WESTON(home, weston);
    const QString verses = home.path() + QStringLiteral("/Verse.txt");
    writeText(verses, "Nur dieser eine Vers\n");
    writeText(home.settingsFile(), "[Optionen]\n" + SavedPosition +
                                       "QuickTipp=0\nStartdatei Ein/Aus=1\n" +
                                       "Startdatei=" + verses.toUtf8() + "\n");

    Window window(weston, home);
    ASSERT_TRUE(window.listening()) << window.err().toStdString();
    QThread::msleep(500); // the window is up and has read its file
    ASSERT_EQ(window.process().state(), QProcess::Running) << window.err().toStdString();
    ::kill(static_cast<pid_t>(window.process().processId()), SIGTERM);
    ASSERT_TRUE(window.process().waitForFinished(10000));
    EXPECT_EQ(window.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.process().exitCode(), 0);
    EXPECT_EQ(window.process().readAllStandardOutput(), QByteArray());
    EXPECT_EQ(window.err(), QString());

    const QString settings = readText(home.settingsFile());
    EXPECT_TRUE(settings.contains(QStringLiteral("letzte Datei=") + verses))
        << settings.toStdString();
    EXPECT_TRUE(settings.contains(QString::fromUtf8(SavedPosition))) << settings.toStdString();
}

// The driver runs the same window on the same desktop and shows what it shows and
// stores: the verse, and after "save the position" the size saved beside the position
// that stays.
TEST(Wayland, SavingThePositionSavesTheSizeAndSaysSo) {
    struct Case {
        const char* name;
        QByteArray stored; // script lines before the start
        QString left, top; // FensterPosLinks and FensterPosOben afterwards
    } cases[] = {
        {"a position saved elsewhere stays",
         "[\"set\", \"Optionen\", \"FensterPosLinks\", \"1500\"]\n"
         "[\"set\", \"Optionen\", \"FensterPosOben\", \"1200\"]\n"
         "[\"set\", \"Optionen\", \"FensterPosWeite\", \"9000\"]\n"
         "[\"set\", \"Optionen\", \"FensterPosHöhe\", \"7500\"]\n",
         QStringLiteral("1500"), QStringLiteral("1200")},
        {"no position saved: none is made up", "", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramHome home;
        START_WESTON(home, weston);
        const QString program = home.path() + QStringLiteral("/program");
        ASSERT_TRUE(QDir().mkpath(program));
        const QString verses = program + QStringLiteral("/Verse.txt");
        writeText(verses, "Nur dieser eine Vers\n");

        QProcess drive;
        drive.setProcessEnvironment(weston.environment(home));
        drive.start(QStringLiteral(TAVELIN_DRIVE),
                    {QStringLiteral("--program-folder"), program, QStringLiteral("--home"),
                     home.path() + QStringLiteral("/drive")});
        ASSERT_TRUE(drive.waitForStarted());
        drive.write(c.stored + "[\"set\", \"Optionen\", \"QuickTipp\", \"0\"]\n" +
                    "[\"set\", \"Optionen\", \"letzte Datei\", \"" + verses.toUtf8() +
                    "\"]\n[\"start\"]\n[\"dump\"]\n[\"click\", \"mnuFensterposition\"]\n"
                    "[\"dump\"]\n");
        drive.closeWriteChannel();
        if (!drive.waitForFinished(60000)) {
            drive.kill();
            drive.waitForFinished();
            FAIL() << "the driver did not end";
        }
        ASSERT_EQ(drive.exitCode(), 0) << drive.readAllStandardError().toStdString();
        EXPECT_EQ(drive.readAllStandardError(), QByteArray());
        const QList<QByteArray> dumps = drive.readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(dumps.size(), 2);
        const QJsonObject before = QJsonDocument::fromJson(dumps[0]).object();
        const QJsonObject after = QJsonDocument::fromJson(dumps[1]).object();

        EXPECT_EQ(before["text1"].toObject()["text"].toString(),
                  QStringLiteral("Nur dieser eine Vers"));
        // The saved size is the window's, the position is not the desktop's to give.
        const QJsonObject frame = before["controls"].toObject()["frmTip"].toObject();
        if (!c.left.isEmpty()) {
            EXPECT_EQ(frame["width"].toInt(), 9000);
            EXPECT_EQ(frame["height"].toInt(), 7500);
        }
        EXPECT_FALSE(
            before["menus"].toObject()["mnuFensterposition"].toObject()["checked"].toBool());

        EXPECT_EQ(after["panel1"].toString(), SizeOnly);
        EXPECT_TRUE(after["menus"].toObject()["mnuFensterposition"].toObject()["checked"].toBool());
        QMap<QString, QString> stored;
        for (const QJsonValue& pair : after["settings"].toObject()["Optionen"].toArray())
            stored[pair.toArray()[0].toString()] = pair.toArray()[1].toString();
        EXPECT_EQ(stored.value(QStringLiteral("FensterPosLinks")), c.left);
        EXPECT_EQ(stored.value(QStringLiteral("FensterPosOben")), c.top);
        EXPECT_EQ(stored.value(QStringLiteral("FensterPosWeite")),
                  QString::number(frame["width"].toInt()));
        EXPECT_EQ(stored.value(QStringLiteral("FensterPosHöhe")),
                  QString::number(frame["height"].toInt()));
    }
}

// A second start on the desktop hands the launcher's activation token to the window
// and ends; a token unfit to pass on (a blank, a control character, too long) is
// dropped, and the window still comes forward. Weston 10 gives out no tokens of its
// own (it has no xdg-activation), so without a fit launcher's token none is passed.
TEST(Wayland, ASecondStartHandsOverItsTokenAndEnds) {
    ProgramHome home;
    START_WESTON(home, weston);
    Window first(weston, home, {QStringLiteral("tavelin.instance.info=true")});
    ASSERT_TRUE(first.listening()) << first.err().toStdString();

    struct Case {
        QByteArray token;
        bool passed;
    } cases[] = {
        {"gnome-shell/Tavelin/1234-5-host_TIME42", true},
        {QByteArray(255, 'a'), true},
        {"", false},
        {"zwei Teile", false},
        {"steuer\x01zeichen", false},
        {QByteArray(256, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token.toStdString());
        first.takeLog();
        QProcess second;
        QProcessEnvironment env = weston.environment(home);
        if (!c.token.isEmpty())
            env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QString::fromLatin1(c.token));
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(TAVELIN_PROGRAM), {});
        if (!second.waitForFinished(10000)) {
            second.kill();
            second.waitForFinished();
            FAIL() << "the second start opened a window of its own";
        }
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.readAllStandardOutput() + second.readAllStandardError(), QByteArray());
        // The log line ends the handling of one request: read up to it and take it away.
        ASSERT_TRUE(first.waitForLog(RaiseLog)) << first.err().toStdString();
        QThread::msleep(100);
        const QString log = first.err();
        EXPECT_EQ(log.contains(RaiseLog + WithToken), c.passed) << log.toStdString();
        EXPECT_EQ(log.count(RaiseLog), 1) << log.toStdString();
    }
    EXPECT_EQ(first.process().state(), QProcess::Running);
}

} // namespace
