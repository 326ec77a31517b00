// The built program on a display and a session bus of its own, with "Wie der Desktop"
// on: a Settings portal that prefers dark gives a dark window, its SettingChanged to no
// preference a light one while the program runs, and without a portal the light
// palette of the display decides. The window is judged by its pixels on the screen.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <csignal>
#include <optional>

#include "ProgramRun.h"

namespace {

// A private session bus, ended with the test. It starts no services of its own, so
// that a portal installed on the machine does not answer in the test's place.
class SessionBus {
  public:
    SessionBus() {
        QFile config(m_folder.filePath(QStringLiteral("session.conf")));
        if (!config.open(QIODevice::WriteOnly)) return;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                     "busconfig.dtd\">\n<busconfig><type>session</type><listen>unix:dir=" +
                     m_folder.path().toUtf8() +
                     "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config.fileName(),
                        QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~SessionBus() { stop(m_daemon); }
    const QString& address() const { return m_address; }

    static void stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }

  private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

// Where the program's main window stands on the screen, as the X server lists it.
std::optional<QRect> windowOnScreen() {
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!tree.waitForFinished(10000)) return std::nullopt;
    // 0x1e00007 "Tavelin     So 13.12.2026 n.Chr.": ("tavelin" "Tavelin")  450x381+0+0  +108+79
    static const QRegularExpression line(
        QStringLiteral(R"x("Tavelin [^"]*":.*\s(\d+)x(\d+)[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+))x"));
    for (const QString& text : QString::fromUtf8(tree.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            return QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                         m.captured(2).toInt());
    }
    return std::nullopt;
}

// The mean luminance (0 to 255) of the program's window on the screen; none while it
// is not there.
std::optional<double> windowLuminance() {
    const std::optional<QRect> where = windowOnScreen();
    if (!where || where->width() < 100 || where->height() < 100) return std::nullopt;
    const QImage image =
        QGuiApplication::primaryScreen()
            ->grabWindow(0, where->x(), where->y(), where->width(), where->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
        }
    return sum / (double(image.width()) * image.height());
}

// Waits until the window is dark (below 80) or light (above 170); the last luminance
// seen, for the message.
bool waitForWindow(bool dark, double& seen) {
    QElapsedTimer t;
    t.start();
    seen = -1;
    while (t.elapsed() < 30000) {
        if (const std::optional<double> l = windowLuminance()) {
            seen = *l;
            if (dark ? seen < 80 : seen > 170) return true;
        }
        QThread::msleep(100);
    }
    return false;
}

struct Case {
    const char* portal; // nullptr: no portal on the bus; "--nested": the older answer
    bool dark;          // what the window shows first
};

class DarkDesktop : public ::testing::TestWithParam<Case> {};

TEST_P(DarkDesktop, TheWindowFollowsTheDesktop) {
    const Case c = GetParam();
    SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "no session bus";

    QProcess portal;
    QProcessEnvironment busEnv = QProcessEnvironment::systemEnvironment();
    busEnv.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    if (c.portal) {
        portal.setProcessEnvironment(busEnv);
        QStringList args{QStringLiteral("1")};
        if (*c.portal) args << QString::fromLatin1(c.portal);
        portal.start(QStringLiteral(TAVELIN_SETTINGS_PORTAL), args);
        ASSERT_TRUE(portal.waitForReadyRead(10000)) << portal.readAllStandardError().toStdString();
        ASSERT_EQ(portal.readLine().trimmed(), "ready");
    }

    ProgramHome home;
    QFile settings(home.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Optionen]\nDesign=1\nDesign wie Desktop=1\n");
    settings.close();
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TAVELIN_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());

    double seen = -1;
    EXPECT_TRUE(waitForWindow(c.dark, seen)) << "luminance " << seen;
    if (c.portal) {
        // The desktop turns to no preference while the program runs.
        portal.write("0\n");
        ASSERT_TRUE(portal.waitForBytesWritten(5000));
        EXPECT_TRUE(waitForWindow(false, seen)) << "after SettingChanged: luminance " << seen;
        portal.write("1\n");
        ASSERT_TRUE(portal.waitForBytesWritten(5000));
        EXPECT_TRUE(waitForWindow(true, seen)) << "after SettingChanged: luminance " << seen;
    }
    ASSERT_EQ(program.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitCode(), 0);
    // Asking the bus prints nothing, with or without a portal.
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).toStdString(), "");
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()).toStdString(), "");
    portal.closeWriteChannel();
    SessionBus::stop(portal);
}

INSTANTIATE_TEST_SUITE_P(Portals, DarkDesktop,
                         ::testing::Values(Case{"", true},         // prefers dark
                                           Case{"--nested", true}, // an older portal
                                           Case{nullptr, false})); // none: the light palette

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
