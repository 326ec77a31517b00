// The login greeting as a notification, with the real program on a display, a private
// session bus of its own and a small notification server: the verse is sent with its
// two actions and no window; "Nächster Vers" replaces it; "Öffnen" opens the window on
// that verse; closing it ends the program; and whenever the notification cannot greet
// (no server, no actions, the server gone) the window does.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <csignal>

#include "../cli/ProgramRun.h"

namespace {

constexpr int WaitMs = 20000;

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

void stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.kill();
    p.waitForFinished(5000);
}

// A session bus of the test's own, from which nothing can be started on demand: a
// notification daemon installed on the machine must not answer in the server's place.
class Bus {
  public:
    Bus() {
        const QString config = writeFile(
            m_dir.path() + QStringLiteral("/bus.conf"),
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:dir=" +
                m_dir.path().toUtf8() +
                "</listen><auth>EXTERNAL</auth>"
                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(WaitMs)) return;
        QElapsedTimer t;
        t.start();
        while (!m_daemon.canReadLine() && t.elapsed() < WaitMs)
            m_daemon.waitForReadyRead(100);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~Bus() {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) stop(m_daemon);
        }
    }
    QString address() const { return m_address; }

  private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

// The test's notification server (NotificationServer.cpp) on a bus.
class Server {
  public:
    Server(const Bus& bus, const QString& caps) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(TAVELIN_NOTIFICATION_SERVER),
                        {QStringLiteral("--caps"), caps});
    }
    ~Server() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel(); // the server ends with its input
            if (!m_process.waitForFinished(5000)) stop(m_process);
        }
    }
    bool ready() { return nextLine() == "ready"; }
    // The next call the server got, of the given kind; empty when none came in time.
    QJsonObject next(const QString& event) {
        for (;;) {
            const QByteArray line = nextLine();
            if (line.isEmpty()) return {};
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value(QStringLiteral("event")).toString() == event) return o;
        }
    }
    void tell(const QByteArray& command) {
        m_process.write(command + '\n');
        m_process.waitForBytesWritten(5000);
    }
    QProcess& process() { return m_process; }

  private:
    QByteArray nextLine(int timeoutMs = WaitMs) {
        QElapsedTimer t;
        t.start();
        while (!m_process.canReadLine() && t.elapsed() < timeoutMs &&
               m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(100);
        return m_process.readLine().trimmed();
    }
    QProcess m_process;
};

// The program started as the autostart shortcut starts it, on the given bus.
class Greeter {
  public:
    Greeter(const ProgramHome& home, const QString& busAddress,
            const QStringList& arguments = {QStringLiteral("--autostart")}) {
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(TAVELIN_PROGRAM), arguments);
        m_process.waitForStarted(WaitMs);
    }
    ~Greeter() { stop(m_process); }
    QProcess& process() { return m_process; }
    bool running() const { return m_process.state() == QProcess::Running; }

    // Whether a window of this program is mapped on the display.
    bool windowShown() const {
        QProcess tree;
        tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        tree.waitForFinished(WaitMs);
        static const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) .*\"Tavelin\""));
        for (const QString& l : QString::fromUtf8(tree.readAllStandardOutput()).split(u'\n')) {
            const QRegularExpressionMatch m = line.match(l);
            if (!m.hasMatch()) continue;
            QProcess info, pid;
            info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), m.captured(1)});
            pid.start(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), m.captured(1), QStringLiteral("_NET_WM_PID")});
            info.waitForFinished(WaitMs);
            pid.waitForFinished(WaitMs);
            if (!info.readAllStandardOutput().contains("IsViewable")) continue;
            if (QString::fromUtf8(pid.readAllStandardOutput())
                    .trimmed()
                    .endsWith(QStringLiteral(" = ") + QString::number(m_process.processId())))
                return true;
        }
        return false;
    }
    bool waitForWindow() const {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < WaitMs && running()) {
            if (windowShown()) return true;
            QThread::msleep(100);
        }
        return false;
    }
    // Ends the program as the end of the session does; its exit code.
    int end() {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(WaitMs)) return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    int waitForEnd() {
        if (!m_process.waitForFinished(WaitMs)) return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

  private:
    QProcess m_process;
};

// A home whose verse file is the start file, with "Gruß als Mitteilung" on.
struct GreetingHome {
    ProgramHome home;
    QString file;
    GreetingHome(const QByteArray& verses, const QByteArray& options = "Mitteilung=1\n",
                 const char* name = "verse.txt") {
        file = writeFile(home.path() + u'/' + QString::fromLatin1(name), verses);
        writeFile(home.settingsFile(),
                  "[Optionen]\nStartdatei Ein/Aus=1\nStartdatei=" + file.toUtf8() + "\n" + options);
    }
};

const QByteArray Verses = "Vers eins & <mehr>\nVers zwei\nVers drei\nVers vier\n";
const QStringList VerseBodies = {QStringLiteral("Vers eins &amp; &lt;mehr&gt;"),
                                 QStringLiteral("Vers zwei"), QStringLiteral("Vers drei"),
                                 QStringLiteral("Vers vier")};

TEST(NotificationGreeting, SendsTheVerseWithBothActionsAndNoWindow) {
    // Every verse once: the next draw is another verse.
    GreetingHome h(Verses, "Mitteilung=1\nJeder Vers einmal=1\n");
    Bus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    Server server(bus, QStringLiteral("actions,body"));
    ASSERT_TRUE(server.ready());
    Greeter greeter(h.home, bus.address());

    const QJsonObject first = server.next(QStringLiteral("notify"));
    ASSERT_FALSE(first.isEmpty()) << greeter.process().readAllStandardError().toStdString();
    EXPECT_EQ(first[QStringLiteral("app")].toString(), QStringLiteral("Tavelin"));
    EXPECT_EQ(first[QStringLiteral("icon")].toString(), QStringLiteral("de.tavelin.Tavelin"));
    EXPECT_EQ(first[QStringLiteral("replaces")].toInt(), 0);
    EXPECT_EQ(first[QStringLiteral("hints")][QStringLiteral("desktop-entry")].toString(),
              QStringLiteral("de.tavelin.Tavelin"));
    const QStringList actions = first[QStringLiteral("actions")].toVariant().toStringList();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[1], QStringLiteral("Nächster Vers"));
    EXPECT_EQ(actions[3], QStringLiteral("Öffnen"));
    const QString body = first[QStringLiteral("body")].toString();
    EXPECT_TRUE(VerseBodies.contains(body)) << body.toStdString();
    QThread::msleep(300);
    EXPECT_FALSE(greeter.windowShown());

    // "Nächster Vers": the same notification, another verse.
    const qint64 id = first[QStringLiteral("id")].toInteger();
    server.tell("action " + QByteArray::number(id) + ' ' + actions[0].toUtf8());
    const QJsonObject second = server.next(QStringLiteral("notify"));
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second[QStringLiteral("replaces")].toInteger(), id);
    EXPECT_EQ(second[QStringLiteral("id")].toInteger(), id);
    EXPECT_TRUE(VerseBodies.contains(second[QStringLiteral("body")].toString()));
    EXPECT_NE(second[QStringLiteral("body")].toString(), body);
    EXPECT_FALSE(greeter.windowShown());

    // Closed by the user: the greeting is over.
    server.tell("dismiss " + QByteArray::number(id));
    EXPECT_EQ(greeter.waitForEnd(), 0);
    EXPECT_TRUE(greeter.process().readAllStandardOutput().isEmpty());
}

TEST(NotificationGreeting, AnExpiredNotificationEndsTheProgram) {
    GreetingHome h(Verses);
    Bus bus;
    Server server(bus, QStringLiteral("actions"));
    ASSERT_TRUE(server.ready());
    Greeter greeter(h.home, bus.address());
    const QJsonObject shown = server.next(QStringLiteral("notify"));
    ASSERT_FALSE(shown.isEmpty());
    server.tell("expire " + QByteArray::number(shown[QStringLiteral("id")].toInteger()));
    EXPECT_EQ(greeter.waitForEnd(), 0);
}

// "Öffnen" opens the window on the verse of the notification, not on a new draw, nor
// on one the automatic advance (every 5 s here) would have drawn while it waited: with
// two verses and every verse once, the round then holds one shown verse, and the next
// draw of the command line is the other one.
TEST(NotificationGreeting, OpenShowsTheWindowOnThatVerseAndKeepsRunning) {
    GreetingHome h("Erster Vers\nZweiter Vers\n",
                   "Mitteilung=1\nJeder Vers einmal=1\nSekunden=5\n");
    Bus bus;
    Server server(bus, QStringLiteral("actions,body,body-markup"));
    ASSERT_TRUE(server.ready());
    Greeter greeter(h.home, bus.address());
    const QJsonObject shown = server.next(QStringLiteral("notify"));
    ASSERT_FALSE(shown.isEmpty());
    const QString verse = shown[QStringLiteral("body")].toString();
    const qint64 id = shown[QStringLiteral("id")].toInteger();
    const QString open = shown[QStringLiteral("actions")].toArray()[2].toString();
    QThread::msleep(7000);

    server.tell("action " + QByteArray::number(id) + ' ' + open.toUtf8());
    EXPECT_TRUE(greeter.waitForWindow());
    // The notification gives way to the window, and the program stays.
    EXPECT_EQ(server.next(QStringLiteral("close"))[QStringLiteral("id")].toInteger(), id);
    QThread::msleep(500);
    EXPECT_TRUE(greeter.running());
    EXPECT_TRUE(greeter.windowShown());
    EXPECT_EQ(greeter.end(), 0);

    const ProgramResult next = h.home.run({QStringLiteral("--vers"), h.file});
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_TRUE(QStringList({QStringLiteral("Erster Vers"), QStringLiteral("Zweiter Vers")})
                    .contains(next.out.trimmed()));
    EXPECT_NE(next.out.trimmed(), verse);
}

// A start by hand while the notification greets opens the window of the first
// program; the notification goes.
TEST(NotificationGreeting, ASecondStartOpensTheWindow) {
    GreetingHome h(Verses);
    Bus bus;
    Server server(bus, QStringLiteral("actions"));
    ASSERT_TRUE(server.ready());
    Greeter greeter(h.home, bus.address());
    const QJsonObject shown = server.next(QStringLiteral("notify"));
    ASSERT_FALSE(shown.isEmpty());
    const ProgramResult second = h.home.run({});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(greeter.waitForWindow());
    EXPECT_EQ(server.next(QStringLiteral("close"))[QStringLiteral("id")].toInteger(),
              shown[QStringLiteral("id")].toInteger());
    EXPECT_EQ(greeter.end(), 0);
}

// The end of the session ends a greeting that waits, as it ends the window.
TEST(NotificationGreeting, TheSessionsEndEndsTheWaitingGreeting) {
    GreetingHome h(Verses);
    Bus bus;
    Server server(bus, QStringLiteral("actions"));
    ASSERT_TRUE(server.ready());
    Greeter greeter(h.home, bus.address());
    ASSERT_FALSE(server.next(QStringLiteral("notify")).isEmpty());
    EXPECT_EQ(greeter.end(), 0);
    EXPECT_TRUE(greeter.process().readAll().isEmpty());
}

// Whatever keeps the notification from greeting, the window greets.
TEST(NotificationGreeting, WindowGreetsWhenTheNotificationCannot) {
    struct Case {
        const char* name;
        const char* caps; // nullptr: no server on the bus
        QByteArray options;
        QStringList arguments;
    } cases[] = {
        {"no server", nullptr, "Mitteilung=1\n", {QStringLiteral("--autostart")}},
        {"a server without actions",
         "body,body-markup",
         "Mitteilung=1\n",
         {QStringLiteral("--autostart")}},
        {"the greeting switched off",
         "actions,body",
         "Mitteilung=0\n",
         {QStringLiteral("--autostart")}},
        // An autostart shortcut written before it passed --autostart.
        {"a start without --autostart", "actions,body", "Mitteilung=1\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GreetingHome h(Verses, c.options);
        Bus bus;
        std::unique_ptr<Server> server;
        if (c.caps) {
            server = std::make_unique<Server>(bus, QString::fromLatin1(c.caps));
            ASSERT_TRUE(server->ready());
        }
        Greeter greeter(h.home, bus.address(), c.arguments);
        EXPECT_TRUE(greeter.waitForWindow())
            << greeter.process().readAllStandardError().toStdString();
        EXPECT_EQ(greeter.end(), 0);
        if (server) {
            server->tell("quit");
            EXPECT_TRUE(server->next(QStringLiteral("notify")).isEmpty());
        }
    }
}

TEST(NotificationGreeting, WindowGreetsWhenTheServerLeaves) {
    GreetingHome h(Verses);
    Bus bus;
    Server server(bus, QStringLiteral("actions"));
    ASSERT_TRUE(server.ready());
    Greeter greeter(h.home, bus.address());
    ASSERT_FALSE(server.next(QStringLiteral("notify")).isEmpty());
    EXPECT_FALSE(greeter.windowShown());
    server.tell("quit");
    EXPECT_TRUE(server.process().waitForFinished(WaitMs));
    EXPECT_TRUE(greeter.waitForWindow());
    EXPECT_EQ(greeter.end(), 0);
}

TEST(NotificationGreeting, TheDaysVerseWhenThatIsOn) {
    GreetingHome h(Verses, "Mitteilung=1\nVers des Tages=1\n");
    const ProgramResult today =
        h.home.run({QStringLiteral("--vers"), QStringLiteral("--heute"), h.file});
    ASSERT_EQ(today.exitCode, 0);
    Bus bus;
    Server server(bus, QStringLiteral("actions"));
    ASSERT_TRUE(server.ready());
    Greeter greeter(h.home, bus.address());
    const QJsonObject shown = server.next(QStringLiteral("notify"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown[QStringLiteral("summary")].toString(), QStringLiteral("Vers des Tages"));
    EXPECT_EQ(shown[QStringLiteral("body")].toString(), today.out.trimmed()
                                                            .replace(u'&', QStringLiteral("&amp;"))
                                                            .replace(u'<', QStringLiteral("&lt;"))
                                                            .replace(u'>', QStringLiteral("&gt;")));
    server.tell("dismiss " + QByteArray::number(shown[QStringLiteral("id")].toInteger()));
    EXPECT_EQ(greeter.waitForEnd(), 0);
}

// A long verse is cut in the notification; bold text is marked where the server shows
// markup.
TEST(NotificationGreeting, LongVerseCutAndStylesMarked) {
    QByteArray words;
    while (words.size() < 3000)
        words += "Wort ";
    GreetingHome h("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\b Fett\\b0  " + words + "\\par}",
                   "Mitteilung=1\n", "lang.rtf");
    Bus bus;
    Server server(bus, QStringLiteral("actions,body,body-markup"));
    ASSERT_TRUE(server.ready());
    Greeter greeter(h.home, bus.address());
    const QJsonObject shown = server.next(QStringLiteral("notify"));
    ASSERT_FALSE(shown.isEmpty());
    const QString body = shown[QStringLiteral("body")].toString();
    EXPECT_TRUE(body.startsWith(QStringLiteral("<b>Fett</b> Wort Wort"))) << body.toStdString();
    EXPECT_TRUE(body.endsWith(QStringLiteral("Wort…"))) << body.toStdString();
    EXPECT_LT(body.size(), 450);
    server.tell("dismiss " + QByteArray::number(shown[QStringLiteral("id")].toInteger()));
    EXPECT_EQ(greeter.waitForEnd(), 0);
}

} // namespace
