// The web-engine plugin: QWebEngineView behind BrowserEngine. Linked against Qt
// WebEngine and loaded by the browser view only when a page is first shown.
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEnginePage>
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

  private:
    QPointer<QWebEngineView> m_view;
    std::function<void(bool)> m_onFinished;
};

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
