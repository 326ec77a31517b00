#include "PageShown.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {
const auto g_start = std::chrono::steady_clock::now();

double msSinceStaticInit() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start)
        .count();
}
// A view that never shows its page would hang the run: give up after this long.
constexpr int GiveUpMs = 30000;
} // namespace

PageShownExit::PageShownExit(const char* label, std::function<bool()> accept)
    : m_label(label), m_accept(std::move(accept)) {
    QTimer::singleShot(GiveUpMs, this, [this] {
        std::fprintf(stderr, "%s: no page shown after %d ms\n", m_label, GiveUpMs);
        _exit(2);
    });
}

void PageShownExit::watchView(QWidget* view) {
    if (m_view) return;
    m_view = view;
    connect(view, SIGNAL(loadFinished(bool)), this, SLOT(onLoadFinished(bool)));
}

void PageShownExit::watchContainer(QWidget* container) {
    m_container = container;
    container->installEventFilter(this);
}

void PageShownExit::onLoadFinished(bool ok) {
    if (qEnvironmentVariableIsSet("TAVELIN_BENCH_TRACE"))
        std::fprintf(stderr, "%s: loadFinished(%d) at %.1f ms\n", m_label, ok, msSinceStaticInit());
    if (!ok || m_done || (m_accept && !m_accept())) return;
    m_loaded = true;
    // The page is drawn by the view's render widget (its focus proxy); the frame with
    // the loaded page reaches it after loadFinished.
    m_renderWidget = m_view->focusProxy() ? m_view->focusProxy() : m_view.data();
    m_renderWidget->installEventFilter(this);
}

bool PageShownExit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_container && event->type() == QEvent::ChildAdded) {
        // The child is still being constructed: look at it once the event loop runs.
        QTimer::singleShot(0, this, [this] {
            if (!m_container || m_view) return;
            for (QWidget* child : m_container->findChildren<QWidget*>())
                if (child->inherits("QWebEngineView")) return watchView(child);
        });
    }
    if (qEnvironmentVariableIsSet("TAVELIN_BENCH_TRACE") && watched == m_renderWidget)
        std::fprintf(stderr, "%s: render widget event %d at %.1f ms\n", m_label, int(event->type()),
                     msSinceStaticInit());
    if (watched == m_renderWidget && m_loaded && !m_done && event->type() == QEvent::Paint) {
        m_done = true;
        // The paint runs after this filter; its flush ends the same repaint pass.
        QTimer::singleShot(0, this, [this] { finish(); });
    }
    return QObject::eventFilter(watched, event);
}

void PageShownExit::finish() {
    std::printf("%s platform=%s static_init_to_page_shown_ms=%.1f\n", m_label,
                qPrintable(QGuiApplication::platformName()), msSinceStaticInit());
    std::fflush(stdout);
    if (m_afterPrint) m_afterPrint();
    _exit(0);
}
