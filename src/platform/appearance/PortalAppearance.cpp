// The desktop's colour preference from the Settings portal, or from the palette where
// there is no portal.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QObject>
#include <QPalette>
#include <optional>

#include "platform/appearance/DesktopAppearance.h"
#include "text/DesignChoice.h"

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString SettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString AppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString ColorSchemeKey = QStringLiteral("color-scheme");
// A portal started on demand answers well within this; a start is not held up longer.
constexpr int PortalTimeoutMs = 3000;

// The value as a number: portals wrap it in a variant, older ones in two.
std::optional<unsigned> schemeOf(QVariant value) {
    for (int depth = 0; depth < 3 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const unsigned scheme = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    return scheme;
}

class PortalAppearance : public QObject, public IDesktopAppearance {
    Q_OBJECT
  public:
    bool prefersDark() override {
        if (!m_started) start();
        return DesignChoice::prefersDark(
            {m_scheme, QGuiApplication::palette().color(QPalette::Window).lightness()});
    }
    void setChangeHandler(std::function<void()> onChange) override {
        m_onChange = std::move(onChange);
    }

  public slots:
    void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value) {
        if (nameSpace != AppearanceNamespace || key != ColorSchemeKey) return;
        const std::optional<unsigned> scheme = schemeOf(QVariant::fromValue(value));
        if (!scheme || scheme == m_scheme) return;
        m_scheme = scheme;
        changed();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_scheme)
            changed();
        return false;
    }

  private:
    void start() {
        m_started = true;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            QDBusMessage read = QDBusMessage::createMethodCall(
                PortalService, PortalPath, SettingsInterface, QStringLiteral("Read"));
            read << AppearanceNamespace << ColorSchemeKey;
            const QDBusMessage reply = bus.call(read, QDBus::Block, PortalTimeoutMs);
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                m_scheme = schemeOf(reply.arguments().constFirst());
            // Followed even when the first answer failed: a portal that starts later
            // still tells its changes.
            bus.connect(PortalService, PortalPath, SettingsInterface,
                        QStringLiteral("SettingChanged"), this,
                        SLOT(settingChanged(QString, QString, QDBusVariant)));
        }
        if (qApp) qApp->installEventFilter(this);
    }
    void changed() {
        if (m_onChange) m_onChange();
    }

    bool m_started = false;
    std::optional<unsigned> m_scheme;
    std::function<void()> m_onChange;
};

} // namespace

std::shared_ptr<IDesktopAppearance> makePortalAppearance() {
    return std::make_shared<PortalAppearance>();
}

#include "PortalAppearance.moc"
