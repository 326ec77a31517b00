// A small notification server for the tests, on the session bus it is started with:
// it owns org.freedesktop.Notifications, offers the capabilities given on its command
// line (--caps actions,body-markup), and writes each call it gets as a line of JSON
// on stdout. A line on stdin makes it act as a desktop does:
//   action ID KEY   the user chose an action
//   dismiss ID      the user closed the notification
//   expire ID       the notification timed out
//   quit            the server leaves the bus and ends
// "ready" on stdout says it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");

// Flushes after every line so the test reading the pipe sees each event as soon as it happens, not
// when a buffer fills.
void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

// Q_CLASSINFO names the interface the exported slots appear under. main registers the object with
// ExportAllSlots, so each public slot becomes a bus method, while signal, an ordinary member,
// stays unexported.
class Server : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    explicit Server(QStringList caps) : m_caps(std::move(caps)) {}

    // Sends a signal from the server's object path under the notification interface; nothing waits
    // for a reply.
    void signal(const QString& name, const QVariantList& args) {
        QDBusMessage message = QDBusMessage::createSignal(Path, Service, name);
        message.setArguments(args);
        QDBusConnection::sessionBus().send(message);
    }

  public slots:
    // Logs each query so a test can see that a client asked, then answers with the list taken from
    // the command line.
    QStringList GetCapabilities() {
        say(QJsonDocument(QJsonObject{{"event", "capabilities"}}).toJson(QJsonDocument::Compact));
        return m_caps;
    }
    // The non-const reference parameters become further output arguments of the call, after the
    // returned name; this call writes nothing to stdout.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("Tavelin tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test-notification-server");
    }
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        // Ids start at 1 because m_last begins at 0. A replacement keeps the caller's id without
        // advancing the counter, so the calls fresh, replace 7, fresh return 1, 7, 2.
        const uint id = replacesId != 0 ? replacesId : ++m_last;
        QJsonObject hintsJson;
        for (auto it = hints.begin(); it != hints.end(); ++it)
            hintsJson.insert(it.key(), QJsonValue::fromVariant(it.value()));
        // Ids are widened to qint64 so every uint value lands in the JSON as an integer.
        say(QJsonDocument(QJsonObject{{"event", "notify"},
                                      {"id", static_cast<qint64>(id)},
                                      {"replaces", static_cast<qint64>(replacesId)},
                                      {"app", appName},
                                      {"icon", appIcon},
                                      {"summary", summary},
                                      {"body", body},
                                      {"actions", QJsonArray::fromStringList(actions)},
                                      {"hints", hintsJson},
                                      {"timeout", timeout}})
                .toJson(QJsonDocument::Compact));
        return id;
    }
    void CloseNotification(uint id) {
        say(QJsonDocument(QJsonObject{{"event", "close"}, {"id", static_cast<qint64>(id)}})
                .toJson(QJsonDocument::Compact));
        // Answers at once with reason 3, whatever the id. Expire and dismiss send 1 and 2, so a
        // test can tell the three kinds of close apart.
        signal(QStringLiteral("NotificationClosed"), {id, 3u});
    }

  private:
    QStringList m_caps;
    // Last id given out by Notify; 0 means none yet.
    uint m_last = 0;
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList caps{QStringLiteral("actions"), QStringLiteral("body")};
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--caps"));
    // The list after --caps replaces the defaults and drops empty items: "actions,,body-markup"
    // gives two. If --caps is the last argument, the defaults stay.
    if (at >= 0 && at + 1 < args.size()) caps = args[at + 1].split(u',', Qt::SkipEmptyParts);

    QDBusConnection bus = QDBusConnection::sessionBus();
    Server server(caps);
    // The object goes on the bus before the name, so a client that sees the name can call at once.
    // Any failure ends the process with "no bus" and code 1.
    if (!bus.isConnected() || !bus.registerObject(Path, &server, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(Service)) {
        say("no bus");
        return 1;
    }
    say("ready");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit(); // the test is gone
            return;
        }
        // Static, so a line split across two reads is joined: "expire 4\nact" handles the expire
        // and keeps "act" for the next read.
        static QByteArray pending;
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QStringList words =
                QString::fromUtf8(pending.left(end)).split(u' ', Qt::SkipEmptyParts);
            pending.remove(0, end + 1);
            if (words.isEmpty()) continue;
            // A missing or non-numeric id reads as 0.
            const uint id = words.size() > 1 ? words[1].toUInt() : 0;
            // An action without a key is ignored, and so is any unknown word.
            if (words[0] == QLatin1String("action") && words.size() > 2)
                server.signal(QStringLiteral("ActionInvoked"), {id, words[2]});
            else if (words[0] == QLatin1String("dismiss"))
                server.signal(QStringLiteral("NotificationClosed"), {id, 2u});
            else if (words[0] == QLatin1String("expire"))
                server.signal(QStringLiteral("NotificationClosed"), {id, 1u});
            else if (words[0] == QLatin1String("quit"))
                QCoreApplication::quit();
        }
    });
    const int code = app.exec();
    bus.unregisterService(Service);
    return code;
}

#include "NotificationServer.moc"
