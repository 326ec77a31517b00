/*
 * Gets and uses Wayland xdg-activation tokens, so a second start can hand the focus over to the
 * window that is already running. tokenForHandOver prefers the launcher's XDG_ACTIVATION_TOKEN
 * when it fits and otherwise asks the compositor for a new token. activate looks up the window's
 * wl_surface and sends the activate request with a token. Each call builds its own short-lived
 * Activation, which binds the global in its constructor and releases everything in its destructor.
 * Off Wayland, tokenForHandOver returns an empty token and activate returns false.
 */
#include "platform/activation/WindowActivation.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include "platform/SingleInstance.h"

#include "xdg-activation-v1-client-protocol.h"

namespace activation {

namespace {

constexpr char AppId[] = "de.tavelin.Tavelin";
// How long requestToken waits for the compositor's answer; after that it returns an empty token.
constexpr int TokenWaitMs = 500;

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The compositor's activation global, bound on Qt's own connection (a surface is an
// object of the connection that made it) but on a queue of our own, so that waiting
// for an answer dispatches nothing of Qt's.
class Activation {
  public:
    // Any early return leaves m_activation null, so available is false, requestToken returns empty
    // and activate returns false.
    Activation() {
        if (!onWayland()) return;
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        if (!native) return;
        m_display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
        if (!m_display) return;
        m_queue = wl_display_create_queue(m_display);
        // The registry is created through the wrapper so that its events go to m_queue. The
        // roundtrip below dispatches only that queue, so global has seen every announced global by
        // the time the constructor returns.
        m_wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(m_display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_wrapper), m_queue);
        m_registry = wl_display_get_registry(m_wrapper);
        static const wl_registry_listener listener{&Activation::global, &Activation::globalRemove};
        wl_registry_add_listener(m_registry, &listener, this);
        wl_display_roundtrip_queue(m_display, m_queue);
    }
    // The objects are destroyed before the wrapper and queue, and the flush sends those destroy
    // requests before the queue goes away.
    ~Activation() {
        if (m_activation) xdg_activation_v1_destroy(m_activation);
        if (m_registry) wl_registry_destroy(m_registry);
        if (m_wrapper) wl_proxy_wrapper_destroy(m_wrapper);
        if (m_display) wl_display_flush(m_display);
        if (m_queue) wl_event_queue_destroy(m_queue);
    }
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;

    bool available() const { return m_activation != nullptr; }

    QByteArray requestToken() {
        if (!m_activation) return {};
        // Answer lives on the stack. The listener can write to it only during the roundtrips
        // below, and the request is destroyed before returning.
        struct Answer {
            QByteArray token;
            bool done = false;
        } answer;
        static const xdg_activation_token_v1_listener listener{
            [](void* data, xdg_activation_token_v1*, const char* token) {
                auto* a = static_cast<Answer*>(data);
                a->token = token ? QByteArray(token) : QByteArray();
                a->done = true;
            }};
        xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(m_activation);
        xdg_activation_token_v1_add_listener(request, &listener, &answer);
        xdg_activation_token_v1_set_app_id(request, AppId);
        xdg_activation_token_v1_commit(request);
        QElapsedTimer waited;
        waited.start();
        // A failed roundtrip ends the wait, and the token stays empty.
        while (!answer.done && waited.elapsed() < TokenWaitMs) {
            if (wl_display_roundtrip_queue(m_display, m_queue) < 0) break;
        }
        xdg_activation_token_v1_destroy(request);
        return answer.token;
    }

    bool activate(wl_surface* surface, const QByteArray& token) {
        if (!m_activation || !surface) return false;
        xdg_activation_v1_activate(m_activation, token.constData(), surface);
        // Only flushes the request; true means it was sent, not that the compositor raised the
        // window.
        return wl_display_flush(m_display) >= 0;
    }

  private:
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t) {
        auto* self = static_cast<Activation*>(data);
        // Binds only the first xdg_activation_v1 that is announced, at version 1.
        if (!self->m_activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
            self->m_activation = static_cast<xdg_activation_v1*>(
                wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
    static void globalRemove(void*, wl_registry*, uint32_t) {}

    wl_display* m_display = nullptr;
    wl_event_queue* m_queue = nullptr;
    wl_display* m_wrapper = nullptr;
    wl_registry* m_registry = nullptr;
    xdg_activation_v1* m_activation = nullptr;
};

} // namespace

QByteArray tokenForHandOver() {
    const QByteArray launcher = qgetenv("XDG_ACTIVATION_TOKEN");
    // The variable is removed even when its token is unfit, so processes started later do not see
    // it.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    // A launcher's token that cannot be passed on is as good as none.
    if (SingleInstance::isFitToken(launcher)) return launcher;
    Activation activation;
    return activation.requestToken();
}

bool activate(QWindow* window, const QByteArray& token) {
    if (!window || token.isEmpty() || !onWayland()) return false;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native) return false;
    // A null surface makes Activation::activate return false.
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
    Activation activation;
    return activation.activate(surface, token);
}

} // namespace activation
