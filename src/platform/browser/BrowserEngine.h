#pragma once
// What the web-engine plugin gives the browser view: a page view and a few calls on
// it. The plugin is a library of its own that only the browser view loads, the first
// time a page is shown, so that a program showing text never maps Qt WebEngine.
#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

class BrowserEngine {
  public:
    virtual ~BrowserEngine() = default;
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    // Called when a load ends, with its success.
    virtual void setLoadFinished(std::function<void(bool ok)> onFinished) = 0;
    // The text of the page as shown, delivered later.
    virtual void toPlainText(std::function<void(const QString&)> onText) = 0;
    // The page as shown, at `scale` times the screen's pixel density, delivered later;
    // a null image when it cannot be drawn.
    virtual void picture(qreal scale, std::function<void(const QImage&)> onPicture) = 0;
};

// The plugin's one exported function: a new page view inside `parent`.
extern "C" {
using CreateBrowserEngine = BrowserEngine* (*)(QWidget* parent);
}
inline constexpr char CreateBrowserEngineSymbol[] = "tavelinCreateBrowserEngine";
