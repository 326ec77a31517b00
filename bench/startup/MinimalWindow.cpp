// The yardstick: the smallest Qt Widgets main window with a status bar message,
// started and ended exactly as bench-startup-tavelin is.
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include "FirstPaint.h"

int main(int argc, char* argv[]) {
    markMainEntry();
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(450, 381);
    window.statusBar()->showMessage(QStringLiteral("Bereit"));
    FirstPaintExit exitOnPaint(
        window.statusBar(), [&window] { return !window.statusBar()->currentMessage().isEmpty(); },
        "minimal");
    window.show();
    return app.exec();
}
