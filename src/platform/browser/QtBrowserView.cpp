#include "platform/browser/QtBrowserView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QOpenGLContext>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/browser/BrowserEngine.h"
#include "platform/plugins/PluginLibrary.h"

namespace {
const QString PluginName = QStringLiteral("libtavelin_webengine.so");
constexpr int TransitionMs = 1000;
// How long the old page waits for the new one before it goes anyway.
constexpr int LoadWaitMs = 3000;
// How long a picture of the page may take before the view's own is taken instead.
constexpr int PictureWaitMs = 10000;
} // namespace

// Qt's own setter of the application-wide shared context (exported by Qt Gui).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// Qt WebEngine draws with a graphics context shared across the application and looks
// for it the moment its library is loaded. Qt::AA_ShareOpenGLContexts, set before the
// application, would make that context at start and so load the graphics driver for
// every start, also of text files; it is made here instead, just before the web
// engine's plugin is loaded, as the application would have made it.
//
// The web engine draws on a thread of its own. Where the display offers no OpenGL
// that can be used so (an X server without GLX and EGL, a remote display), the
// context is left unmade, so that nothing tries OpenGL and fails aloud, and the
// plugin draws the pages in software. It is shared even so: Qt WebEngine 6.4 reads
// the shared context's format at start without asking whether there is one.
void shareGraphicsContext() {
    if (QOpenGLContext::globalShareContext()) return;
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (QOpenGLContext::supportsThreadedOpenGL()) context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

QStringList browserPluginCandidates() {
    const QString env = qEnvironmentVariable("TAVELIN_BROWSER_PLUGIN");
    if (!env.isEmpty()) return {env};
    return pluginCandidates(PluginName);
}

// The old page's picture over the new page, taken away by the chosen effect.
class TransitionOverlay : public QWidget {
  public:
    TransitionOverlay(QWidget* parent, const QPixmap& old, int effect)
        : QWidget(parent), m_old(old), m_effect(effect) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
        constexpr int Cell = 16;
        const QSize size = m_old.deviceIndependentSize().toSize();
        m_cols = std::max(1, (size.width() + Cell - 1) / Cell);
        m_rows = std::max(1, (size.height() + Cell - 1) / Cell);
        m_order.resize(static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows));
        std::iota(m_order.begin(), m_order.end(), 0);
        std::shuffle(m_order.begin(), m_order.end(), *QRandomGenerator::global());
        raise();
        show();
    }
    void start() {
        auto* anim = new QVariantAnimation(this);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        anim->setDuration(TransitionMs);
        connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_progress = v.toDouble();
            update();
        });
        connect(anim, &QVariantAnimation::finished, this, &QObject::deleteLater);
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRectF all = rect();
        switch (m_effect) {
        case 5: { // wipe downwards: the new page comes in from the top
            const qreal top = all.height() * m_progress;
            p.setClipRect(QRectF(0, top, all.width(), all.height() - top));
            break;
        }
        case 6: { // wipe to the right
            const qreal left = all.width() * m_progress;
            p.setClipRect(QRectF(left, 0, all.width() - left, all.height()));
            break;
        }
        default: { // dissolve: cells of the old page vanish in a random order
            const size_t gone = static_cast<size_t>(m_progress * double(m_order.size()));
            QRegion keep;
            const qreal cw = all.width() / m_cols, ch = all.height() / m_rows;
            for (size_t i = gone; i < m_order.size(); ++i) {
                const int c = m_order[i] % m_cols, r = m_order[i] / m_cols;
                keep += QRectF(c * cw, r * ch, cw + 1, ch + 1).toAlignedRect();
            }
            p.setClipRegion(keep);
            break;
        }
        }
        p.drawPixmap(all.toRect(), m_old);
    }

  private:
    QPixmap m_old;
    int m_effect;
    qreal m_progress = 0;
    int m_cols = 1, m_rows = 1;
    std::vector<int> m_order;
};

namespace {

class QtBrowserView : public QObject, public IBrowserView {
  public:
    void attach(QWidget* container) override {
        m_container = container;
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        container->installEventFilter(this);
        if (container->isVisible()) ensureEngine();
    }

    void navigate(const QString& path, int transition) override {
        m_path = path;
        if (m_container && m_container->isVisible()) ensureEngine();
        if (!m_engine) return; // loaded when the container is first shown
        if (transition != 0 && m_pageShown && m_engine->widget()->isVisible()) {
            // The previous effect, if still running, makes way for the new one.
            if (m_overlay) delete m_overlay;
            m_overlay = new TransitionOverlay(m_container, m_engine->widget()->grab(), transition);
            m_overlayPending = true;
            QTimer::singleShot(LoadWaitMs, m_overlay, [this] { startTransition(); });
        }
        m_loaded = false;
        m_engine->load(QUrl::fromLocalFile(path));
    }

    QString currentPath() const override { return m_path; }
    bool engineLoaded() const override { return m_engine != nullptr; }

    bool waitForPage(int timeoutMs) override {
        QElapsedTimer t;
        t.start();
        while (m_engine && !m_loaded && t.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return m_loaded;
    }

    QImage grab() override { return m_container ? m_container->grab().toImage() : QImage(); }

    QString pageText(int timeoutMs) override {
        if (!m_engine) return QString();
        bool done = false;
        QString text;
        m_engine->toPlainText([&](const QString& t) {
            text = t;
            done = true;
        });
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return text;
    }

    QImage picture(qreal scale) override {
        if (!m_container) return QImage();
        // A page still loading is waited for: the picture is of the page the user
        // sees in a moment, not of the empty view before it.
        if (m_engine && !m_loaded) waitForLoad(PictureWaitMs);
        if (m_engine && m_loaded) {
            bool done = false;
            QImage page;
            m_engine->picture(scale, [&](const QImage& image) {
                page = image;
                done = true;
            });
            // The user's clicks wait until the picture is taken, so that the page does
            // not change under it.
            QElapsedTimer t;
            t.start();
            while (!done && t.elapsed() < PictureWaitMs)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
            if (!page.isNull()) return page;
        }
        // Without the engine, or a page that did not draw: the container as it is.
        const qreal ratio = scale * m_container->devicePixelRatioF();
        QImage image(m_container->size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(m_container->palette().color(QPalette::Window));
        m_container->render(&image);
        return image;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_container && event->type() == QEvent::Show) ensureEngine();
        return false;
    }

  private:
    void waitForLoad(int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (m_engine && !m_loaded && t.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }

    void ensureEngine() {
        if (m_engine || m_failed || !m_container) return;
        shareGraphicsContext();
        const auto create = reinterpret_cast<CreateBrowserEngine>(
            resolvePlugin(browserPluginCandidates(), CreateBrowserEngineSymbol));
        if (create) m_engine.reset(create(m_container));
        if (!m_engine) {
            m_failed = true;
            auto* message =
                new QLabel(QStringLiteral("Die HTML-Ansicht ist nicht verfügbar: das Modul für "
                                          "Internetseiten (Qt WebEngine) fehlt.\n\n"
                                          "Nur-Text- und RTF-Dateien werden weiter gezeigt."),
                           m_container);
            message->setObjectName(QStringLiteral("WebBrowser1Message"));
            message->setWordWrap(true);
            message->setAlignment(Qt::AlignCenter);
            m_container->layout()->addWidget(message);
            message->show();
            return;
        }
        m_container->layout()->addWidget(m_engine->widget());
        m_engine->widget()->show();
        m_engine->setLoadFinished([this](bool) {
            m_loaded = true;
            m_pageShown = true;
            startTransition();
        });
        if (!m_path.isEmpty()) m_engine->load(QUrl::fromLocalFile(m_path));
    }

    void startTransition() {
        if (!m_overlay || !m_overlayPending) return;
        m_overlayPending = false;
        m_overlay->start();
    }

    QPointer<QWidget> m_container;
    std::unique_ptr<BrowserEngine> m_engine;
    QPointer<TransitionOverlay> m_overlay;
    bool m_overlayPending = false;
    bool m_failed = false;
    bool m_loaded = false;
    bool m_pageShown = false;
    QString m_path;
};

} // namespace

std::shared_ptr<IBrowserView> makeQtBrowserView() {
    return std::make_shared<QtBrowserView>();
}
