#pragma once
#include <QImage>
#include <QString>

class QWidget;

// The browser view WebBrowser1 inside its container. The web engine is loaded the
// first time the container is shown, not before; without it the container shows a
// message instead of pages. `transition` is the effect shown when the page replaces
// the one shown (0 none, 5 wipe downwards, 6 wipe to the right, 12 dissolve).
class IBrowserView {
  public:
    virtual ~IBrowserView() = default;
    virtual void attach(QWidget* container) = 0;
    // Starts loading the local file and returns at once; the last navigation wins.
    virtual void navigate(const QString& path, int transition = 0) = 0;
    virtual QString currentPath() const = 0; // "" before any navigation
    virtual bool engineLoaded() const = 0;
    // For tests and the driver: waits until the current page has loaded (false on
    // timeout), the view's picture, and the text of the page as shown.
    virtual bool waitForPage(int timeoutMs) = 0;
    virtual QImage grab() = 0;
    virtual QString pageText(int timeoutMs) = 0;
    // What the view shows, at `scale` times the screen's pixel density (the image's
    // device pixel ratio says so); the page is drawn anew for it, not enlarged.
    virtual QImage picture(qreal scale) = 0;
};
