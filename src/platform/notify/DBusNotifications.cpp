// Notifications on the session bus; see DBusNotifications.h.
#include "platform/notify/DBusNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>

namespace {
// The well-known name, object path and interface of the freedesktop notification server; every
// method call and both signal matches below use all three together.
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// At login the server may first be started by the bus; a server that answers at all
// answers well within this.
constexpr int CallTimeoutMs = 10000;
} // namespace

DBusNotifications::DBusNotifications() = default;
DBusNotifications::~DBusNotifications() = default;

// Sets up the two signal matches and the owner watcher; once both matches have succeeded,
// m_connected makes every later call return at once.
bool DBusNotifications::connectSignals() {
    if (m_connected) return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // Connected by the service's name: the bus delivers only what its owner sends.
    bool ok = bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                          SLOT(onActionInvoked(uint, QString)));
    // The second connect is written first in the expression so it is attempted even when the first
    // failed; ok ends true only when both matches were made.
    ok = bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                     SLOT(onNotificationClosed(uint, uint))) &&
         ok;
    // The watcher is parented to this object, so it is deleted with it.
    m_watcher =
        new QDBusServiceWatcher(Service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString&) {
                // A new owner knows nothing of our notification: it is gone as well.
                if (!oldOwner.isEmpty()) onServiceGone();
            });
    m_connected = ok;
    return ok;
}

// A blocking GetCapabilities call; no bus, no valid reply or signals that cannot be connected all
// give an empty list, so signals are only connected once a server has answered.
QStringList DBusNotifications::capabilities() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return {};
    const QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetCapabilities"));
    const QDBusReply<QStringList> reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (!reply.isValid()) return {};
    if (!connectSignals()) return {};
    return reply.value();
}

// Actions are flattened into the alternating key, label list Notify takes, e.g. {("open", "Open"),
// ("later", "Later")} becomes ["open", "Open", "later", "Later"]. A reply of 0 counts as refused,
// and each id taken is remembered so its later signals are passed on.
quint32 DBusNotifications::notify(const NotificationRequest& request) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !connectSignals()) return 0;
    QStringList actions;
    for (const auto& [key, label] : request.actions)
        actions << key << label;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // Argument order and types follow the Notify signature: the casts give the uint32 replaces id
    // and the int32 timeout.
    call << request.appName << static_cast<uint>(request.replacesId) << request.appIcon
         << request.summary << request.body << actions << request.hints
         << static_cast<int>(request.expireTimeoutMs);
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (!reply.isValid() || reply.value() == 0) return 0;
    m_ids.insert(reply.value());
    return reply.value();
}

// Only ids this object got are closed; the call does not wait, and the id stays in m_ids until
// NotificationClosed arrives for it.
void DBusNotifications::close(quint32 id) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !m_ids.contains(id)) return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface,
                                                       QStringLiteral("CloseNotification"));
    call << static_cast<uint>(id);
    bus.call(call, QDBus::NoBlock);
}

void DBusNotifications::setActionHandler(std::function<void(quint32, const QString&)> handler) {
    m_action = std::move(handler);
}

void DBusNotifications::setClosedHandler(std::function<void(quint32, quint32)> handler) {
    m_closed = std::move(handler);
}

void DBusNotifications::setServerLostHandler(std::function<void()> handler) {
    m_lost = std::move(handler);
}

// Actions on notifications of other programs, which arrive through the same match, are dropped
// here.
void DBusNotifications::onActionInvoked(uint id, const QString& key) {
    if (m_ids.contains(id) && m_action) m_action(id, key);
}

// remove() is false for an id that is not ours or already closed, so each closure reaches the
// handler at most once.
void DBusNotifications::onNotificationClosed(uint id, uint reason) {
    if (!m_ids.remove(id)) return;
    if (m_closed) m_closed(id, reason);
}

// All ids are dropped because a new owner will send no signals for them; the lost handler fires
// only when something of ours was showing.
void DBusNotifications::onServiceGone() {
    if (m_ids.isEmpty()) return; // nothing of ours was shown by it
    m_ids.clear();
    if (m_lost) m_lost();
}
