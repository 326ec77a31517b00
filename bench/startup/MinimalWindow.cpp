// The yardstick: the smallest Qt Widgets main window with a text view holding a short
// text, as Tavelin's text window has, and a status bar message; started and ended
// exactly as bench-startup-tavelin is.
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTextEdit>

#include "FirstPaint.h"

int main(int argc, char* argv[]) {
    markMainEntry();
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(450, 381);
    auto* text = new QTextEdit(&window);
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral("Der Herr ist mein Hirte, mir wird nichts mangeln.\n"
                                      "Psalm 23,1"));
    window.setCentralWidget(text);
    window.statusBar()->showMessage(QStringLiteral("Bereit"));
    FirstPaintExit exitOnPaint(
        window.statusBar(), [&window] { return !window.statusBar()->currentMessage().isEmpty(); },
        "minimal");
    window.show();
    return app.exec();
}
