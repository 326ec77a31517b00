// The yardstick: a bare QWebEngineView loading one local page, ended at the first
// paint after loadFinished(true), as bench-htmlpage-tavelin is.
//   bench-htmlpage-bare PAGE
#include <QApplication>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdio>

#include "PageShown.h"

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PAGE\n", argv[0]);
        return 1;
    }
    // As Tavelin does, and as Qt WebEngine asks of its programs.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    // As Tavelin's view: the page names its pictures by file address.
    view.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    view.resize(450, 381);
    PageShownExit exitOnShown("bare");
    exitOnShown.watchView(&view);
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
