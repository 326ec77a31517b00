// The web-engine plugin: QWebEngineView behind BrowserEngine. Linked against Qt
// WebEngine and loaded by the browser view only when a page is first shown.
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstring>

#include "BrowserEngine.h"

namespace {

class WebEngine : public BrowserEngine {
  public:
    explicit WebEngine(QWidget* parent) : m_view(new QWebEngineView(parent)) {
        // The generated page lies in the program folder and names pictures by
        // file address; the verse file's links may point anywhere local.
        m_view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [this](bool ok) {
            if (m_onFinished) m_onFinished(ok);
        });
    }
    // The view belongs to its container once shown; it may be gone already.
    ~WebEngine() override { delete m_view.data(); }
    QWidget* widget() override { return m_view; }
    void load(const QUrl& url) override { m_view->load(url); }
    void setLoadFinished(std::function<void(bool)> onFinished) override {
        m_onFinished = std::move(onFinished);
    }
    void toPlainText(std::function<void(const QString&)> onText) override {
        m_view->page()->toPlainText(
            [onText = std::move(onText)](const QString& text) { onText(text); });
    }

    void picture(qreal scale, std::function<void(const QImage&)> onPicture) override;

  private:
    QPointer<QWebEngineView> m_view;
    std::function<void(bool)> m_onFinished;
};

bool oneColour(const QImage& image) {
    if (image.isNull()) return true;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (line[x] != first) return false;
    }
    return true;
}

// The page drawn a second time, in a view that is never put on the screen: `scale`
// times as large and zoomed by as much, so that its text and pictures are drawn at
// that density and the page is laid out as in the window. Its own profile, off the
// record, keeps the zoom from reaching the window's view, which the engine would
// otherwise give every page of the same address. The engine says when a page has
// loaded, not when it has been drawn: the picture is taken once two grabs a moment
// apart agree and show more than one colour (or, for a page of one colour, after a
// while).
class PagePicture : public QObject {
  public:
    PagePicture(QWebEngineView* shown, qreal scale, std::function<void(const QImage&)> done)
        : m_scale(scale), m_done(std::move(done)) {
        m_profile = new QWebEngineProfile(this);
        m_view = new QWebEngineView;
        m_view->setAttribute(Qt::WA_DontShowOnScreen);
        m_view->setScreen(shown->screen());
        auto* page = new QWebEnginePage(m_profile, m_view);
        page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        page->settings()->setAttribute(
            QWebEngineSettings::ShowScrollBars,
            shown->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
        m_view->setPage(page);
        m_view->resize(shown->size() * scale);
        m_scroll = shown->page()->scrollPosition();
        QObject::connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (!ok) return finish(QImage());
            m_view->setZoomFactor(m_scale);
            m_view->page()->runJavaScript(
                QStringLiteral("window.scrollTo(%1, %2);").arg(m_scroll.x()).arg(m_scroll.y()));
            m_loaded.start();
            m_poll.start();
        });
        m_poll.setInterval(PollMs);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_giveUp.setSingleShot(true);
        QObject::connect(&m_giveUp, &QTimer::timeout, this, [this] { finish(QImage()); });
        m_giveUp.start(GiveUpMs);
        m_view->setZoomFactor(scale);
        m_view->show();
        m_view->load(shown->url());
    }
    ~PagePicture() override {
        // The page goes before its profile.
        delete m_view;
    }

  private:
    static constexpr int PollMs = 50, OneColourMs = 1500, GiveUpMs = 8000;

    void poll() {
        const QImage now = m_view->grab().toImage();
        const bool settled = !now.isNull() && now == m_last;
        m_last = now;
        if (settled && (!oneColour(now) || m_loaded.elapsed() > OneColourMs)) finish(now);
    }
    void finish(QImage image) {
        if (!m_done) return;
        m_poll.stop();
        m_giveUp.stop();
        if (!image.isNull()) image.setDevicePixelRatio(m_scale * m_view->devicePixelRatioF());
        const auto done = std::move(m_done);
        m_done = nullptr;
        done(image);
        deleteLater();
    }

    qreal m_scale;
    std::function<void(const QImage&)> m_done;
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
    QPointF m_scroll;
    QTimer m_poll, m_giveUp;
    QElapsedTimer m_loaded;
    QImage m_last;
};

void WebEngine::picture(qreal scale, std::function<void(const QImage&)> onPicture) {
    if (!m_view || m_view->url().isEmpty()) return onPicture(QImage());
    new PagePicture(m_view, scale, std::move(onPicture));
}

// Qt WebEngine 6.4 writes a report of its graphics set-up and start parameters at
// every start, as information; later versions write it as debug output, which Qt
// keeps off for its own categories unless asked for. The report is handled here as
// those versions do: shown with the rule qt.webenginecontext.debug=true.
QLoggingCategory::CategoryFilter g_earlierFilter = nullptr;

void startReportAsDebugOutput(QLoggingCategory* category) {
    g_earlierFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0)
        category->setEnabled(QtInfoMsg, category->isDebugEnabled());
}

// Whether the shared context draws with a rasteriser in software (Mesa's, as on a
// virtual or remote display). Chromium keeps its pages off such a GL, but learns so
// only once a page process has asked for it, which that process then reports as an
// error; told at start, it draws in software from the first page on.
bool softwareRasteriser(QOpenGLContext* shared) {
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!shared->makeCurrent(&surface)) return false;
    const auto* renderer =
        reinterpret_cast<const char*>(shared->functions()->glGetString(GL_RENDERER));
    const bool software =
        renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                     std::strstr(renderer, "Software Rasterizer"));
    shared->doneCurrent();
    return software;
}

// Chromium's switches, given through Qt WebEngine's documented variable, which the
// web engine reads once, when the first page view starts it. What the user set there
// stays and comes first; the variable is as before once the view stands, so that the
// programs started from here do not inherit it.
class ChromiumSwitches {
  public:
    explicit ChromiumSwitches(const QByteArray& added) : m_before(qgetenv(Variable)) {
        m_wasSet = qEnvironmentVariableIsSet(Variable);
        if (!added.isEmpty())
            qputenv(Variable, m_before.isEmpty() ? added : m_before + ' ' + added);
    }
    ~ChromiumSwitches() {
        if (m_wasSet)
            qputenv(Variable, m_before);
        else
            qunsetenv(Variable);
    }

  private:
    static constexpr char Variable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    QByteArray m_before;
    bool m_wasSet = false;
};

} // namespace

extern "C" Q_DECL_EXPORT BrowserEngine* tavelinCreateBrowserEngine(QWidget* parent) {
    // The browser view has made the shared graphics context before loading this
    // plugin. The page view draws through Qt Quick: on OpenGL with that context, as
    // Qt WebEngine asks, or in software where the display gave no OpenGL to make it.
    static bool started = false;
    if (started) return new WebEngine(parent);
    started = true;
    // Installing a filter applies it at once, so the earlier one is known first.
    g_earlierFilter = QLoggingCategory::installFilter(nullptr);
    QLoggingCategory::installFilter(startReportAsDebugOutput);
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    QQuickWindow::setGraphicsApi(shared->isValid() ? QSGRendererInterface::OpenGL
                                                   : QSGRendererInterface::Software);
    const ChromiumSwitches switches(shared->isValid() && softwareRasteriser(shared)
                                        ? QByteArray("--disable-gpu")
                                        : QByteArray());
    return new WebEngine(parent);
}
