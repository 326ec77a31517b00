// The built program on a display: a second start brings the first window to the front
// and ends, a socket left behind by a crash does not stop a start, and a signal ends
// the program the way closing the window does, the current file remembered.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "ProgramRun.h"

namespace {

const QString ProgramFolder = QStringLiteral(TAVELIN_PROGRAM_DIR);

// The first start logs the requests it gets.
QProcessEnvironment instanceLogged(QProcessEnvironment env) {
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tavelin.instance.info=true"));
    return env;
}

class FirstStart : public RunningWindow {
  public:
    explicit FirstStart(const ProgramHome& home)
        : RunningWindow(home, instanceLogged(home.environment())) {}
};

const QString RaiseLog = QStringLiteral("Zweiter Start: Fenster nach vorn");

TEST(SecondStart, BringsTheFirstWindowToTheFrontAndEnds) {
    ProgramHome home;
    FirstStart first(home);
    ASSERT_TRUE(first.listening()) << first.err().toStdString();

    QElapsedTimer t;
    t.start();
    const ProgramResult second = home.run({}, 10000);
    ASSERT_TRUE(second.finished) << "the second start opened a window of its own";
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(first.waitForLog(RaiseLog)) << first.err().toStdString();
    EXPECT_EQ(first.process().state(), QProcess::Running);
}

TEST(SecondStart, ASocketLeftBehindIsTakenOver) {
    ProgramHome home;
    // A socket file nobody listens on, as a crashed start leaves it.
    const QString folder = home.runtimeFolder() + QStringLiteral("/tavelin");
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/socket"));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    FirstStart first(home);
    QThread::msleep(200);
    ASSERT_TRUE(first.listening());
    // The first start listens: a second one reaches it.
    const ProgramResult second = home.run({}, 10000);
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(first.waitForLog(RaiseLog)) << first.err().toStdString();
}

// A folder that the user's group may read could let another user reach the socket: it
// is refused with a warning, and then every start opens a window of its own.
TEST(SecondStart, AFolderOpenToTheGroupIsRefused) {
    ProgramHome home;
    const QString folder = home.runtimeFolder() + QStringLiteral("/tavelin");
    const QByteArray native = QFile::encodeName(folder);
    ASSERT_EQ(::mkdir(native.constData(), 0700), 0);
    ASSERT_EQ(::chmod(native.constData(), 0750), 0);
    const QString refused = QStringLiteral("Ordner gehört nicht allein dem Benutzer");

    FirstStart first(home);
    ASSERT_TRUE(first.waitForLog(refused)) << first.err().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/socket")));
    const ProgramResult second = home.run({}, 3000);
    EXPECT_FALSE(second.finished) << "the second start ended instead of opening its window";
    EXPECT_TRUE(second.err.contains(refused)) << second.err.toStdString();
    EXPECT_EQ(first.process().state(), QProcess::Running);
}

// What a second start sends comes over a socket anybody of the user's processes can
// write to: the window reads a raise request with at most one token line, takes a token
// only when it is short printable ASCII without blanks, and raises all the same.
TEST(SecondStart, TheRequestIsReadSafely) {
    struct Case {
        QByteArray request;
        bool raised, withToken;
    } cases[] = {
        {"raise\n", true, false},
        {"raise\ntoken abc-123/x_Y.z\n", true, true},
        {"raise\ntoken " + QByteArray(255, 'a') + "\n", true, true},
        {"raise\ntoken " + QByteArray(256, 'a') + "\n", true, false},
        {"raise\ntoken " + QByteArray(5000, 'a') + "\n", true, false},
        {"raise\ntoken abc", true, false},
        {"raise\ntoken a\x7f\n", true, false},
        {"raise\ntoken a b\n", true, false},
        {"raise\ntoken \n", true, false},
        {"raise\nfoo abc\n", true, false},
        {"raise\ntoken abc\nmore\n", true, false},
        {"hello\n", false, false},
        {"", false, false},
    };
    ProgramHome home;
    FirstStart first(home);
    ASSERT_TRUE(first.listening()) << first.err().toStdString();
    const QByteArray path =
        QFile::encodeName(home.runtimeFolder() + QStringLiteral("/tavelin/socket"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.left(40).toStdString());
        first.takeLog();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (!c.request.isEmpty()) {
            ASSERT_EQ(::send(fd, c.request.constData(), static_cast<size_t>(c.request.size()),
                             MSG_NOSIGNAL),
                      c.request.size());
        }
        char answer[8] = {};
        const ssize_t got = ::recv(fd, answer, sizeof answer - 1, 0); // the window closes
        ::close(fd);
        EXPECT_EQ(got > 0 && std::string(answer) == "ok\n", c.raised);
        if (c.raised) {
            ASSERT_TRUE(first.waitForLog(RaiseLog)) << first.err().toStdString();
            QThread::msleep(50);
        } else {
            QThread::msleep(300);
        }
        const QString log = first.takeLog();
        EXPECT_EQ(log.count(RaiseLog), c.raised ? 1 : 0) << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral(", mit Aktivierungsmarke")), c.withToken)
            << log.toStdString();
    }
    EXPECT_EQ(first.process().state(), QProcess::Running);
}

QString settingsText(const ProgramHome& home) {
    QFile f(home.settingsFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class EndBySignal : public testing::TestWithParam<int> {};

TEST_P(EndBySignal, RemembersTheFileAsClosingDoes) {
    ProgramHome home;
    const QString start = ProgramFolder + QStringLiteral("/TIPP_DES_TAGES.RTF");
    QFile settings(home.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Optionen]\nStartdatei Ein/Aus=1\nStartdatei=" + start.toUtf8() + "\n");
    settings.close();

    FirstStart first(home);
    ASSERT_TRUE(first.listening()) << first.err().toStdString();
    ASSERT_FALSE(settingsText(home).contains(QStringLiteral("letzte Datei")));
    QThread::msleep(300); // the start file has been read
    ::kill(static_cast<pid_t>(first.process().processId()), GetParam());
    ASSERT_TRUE(first.process().waitForFinished(10000));
    EXPECT_EQ(first.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.process().exitCode(), 0);
    EXPECT_TRUE(settingsText(home).contains(QStringLiteral("letzte Datei=") + start))
        << settingsText(home).toStdString();
    // The socket goes with the program.
    EXPECT_FALSE(QFileInfo::exists(home.runtimeFolder() + QStringLiteral("/tavelin/socket")));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndBySignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM  ? std::string("SIGTERM")
                                    : info.param == SIGINT ? std::string("SIGINT")
                                                           : std::string("SIGHUP");
                         });

} // namespace
