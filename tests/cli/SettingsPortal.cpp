// A Settings portal for the tests, as desktops provide it: org.freedesktop.portal.Desktop
// on the session bus with the interface org.freedesktop.portal.Settings, which knows
// org.freedesktop.appearance color-scheme.
//   test-settings-portal SCHEME [--nested]
// answers SCHEME (a number, 1 dark); --nested wraps the answer of Read in a second
// variant, as older portals do. Each line read on stdin is a new scheme, announced with
// SettingChanged. Prints "ready" once it owns its name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <iostream>
#include <unistd.h>

namespace {

const QString Appearance = QStringLiteral("org.freedesktop.appearance");
const QString ColorScheme = QStringLiteral("color-scheme");

class Settings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
  public:
    Settings(uint scheme, bool nested) : m_scheme(scheme), m_nested(nested) {}

    void change(uint scheme) {
        m_scheme = scheme;
        emit SettingChanged(Appearance, ColorScheme, QDBusVariant(QVariant::fromValue(scheme)));
    }

  public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        if (nameSpace != Appearance || key != ColorScheme) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        const QDBusVariant value(QVariant::fromValue(m_scheme));
        return m_nested ? QDBusVariant(QVariant::fromValue(value)) : value;
    }

  signals:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

  private:
    uint m_scheme;
    bool m_nested;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const uint scheme = args.value(1).toUInt(&ok);
    if (!ok) {
        std::cerr << "usage: test-settings-portal SCHEME [--nested]\n";
        return 2;
    }
    Settings settings(scheme, args.contains(QStringLiteral("--nested")));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::cerr << "test-settings-portal: " << bus.lastError().message().toStdString() << '\n';
        return 1;
    }
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            bool number = false;
            const uint next = pending.left(end).trimmed().toUInt(&number);
            if (number) settings.change(next);
        }
    });
    std::cout << "ready" << std::endl;
    return app.exec();
}

#include "SettingsPortal.moc"
