// The web-engine plugin: QWebEngineView behind BrowserEngine. Linked against Qt
// WebEngine and loaded by the browser view only when a page is first shown.
#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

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

} // namespace

// Qt's own setter of the application-wide shared context (exported by Qt Gui).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

extern "C" Q_DECL_EXPORT BrowserEngine* tavelinCreateBrowserEngine(QWidget* parent) {
    // The web engine draws with a graphics context shared across the application.
    // Asking for it at start would load the graphics driver for every start, also of
    // text files; it is made here, before the first web view, instead.
    if (!QOpenGLContext::globalShareContext()) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        auto* shared = new QOpenGLContext(qApp);
        shared->create();
        qt_gl_set_global_share_context(shared);
    }
    return new WebEngine(parent);
}
