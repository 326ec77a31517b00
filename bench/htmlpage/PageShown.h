#pragma once
// Ends an HTML-page benchmark once a web view has loaded its page and painted it.
//
// The view is reached through Qt's meta-object system only (its loadFinished signal by
// name, its class by name), so Tavelin's benchmark needs no link to Qt WebEngine: the
// program keeps loading the engine from its plugin as it always does. The end is the
// first paint of the view's render widget after loadFinished(true); the process then
// exits with _exit, so an outside timer sees the start-up only.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class PageShownExit : public QObject {
    Q_OBJECT
  public:
    // accept tells whether the loaded page is the one being waited for.
    PageShownExit(const char* label, std::function<bool()> accept = {});
    // The web view itself (a QWebEngineView).
    void watchView(QWidget* view);
    // A container the view is put into later, as the HTML window's browser container.
    void watchContainer(QWidget* container);
    // Runs after the figure is printed, just before _exit (no destructors run).
    void setAfterPrint(std::function<void()> afterPrint) { m_afterPrint = std::move(afterPrint); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void onLoadFinished(bool ok);

  private:
    void finish();
    const char* m_label;
    std::function<bool()> m_accept;
    std::function<void()> m_afterPrint;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_renderWidget;
    bool m_loaded = false;
    bool m_done = false;
};
