// Tavelin started on the standard HTML verse file, ended once the browser view has
// loaded and painted the page Tavelin.htm it generated. As bench-startup-tavelin: real
// services and the real settings store in a fresh temporary XDG_CONFIG_HOME, the
// program folder the build fills. The store names TIPP_DES_TAGES.HTM as "letzte Datei"
// and turns QuickTipp off, so the start reads the file whole and shows a verse.
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>

#include "PageShown.h"
#include "app/Program.h"
#include "platform/QtServices.h"
#include "platform/SettingsStore.h"

int main(int argc, char* argv[]) {
    // Set before QApplication so that Qt's standard paths see it.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", qPrintable(home.path()), 1);

    QApplication app(argc, argv);
    setUpApplication();

    Paths paths = realPaths();
    paths.programFolder = QStringLiteral(TAVELIN_BENCH_PROGRAM_DIR);
    paths.executablePath = paths.programFolder + QStringLiteral("/Tavelin");
    SettingsStore store(paths.configFolder);
    store.write(QStringLiteral("Optionen"), QStringLiteral("letzte Datei"),
                paths.programFolder + QStringLiteral("/TIPP_DES_TAGES.HTM"));
    store.write(QStringLiteral("Optionen"), QStringLiteral("QuickTipp"), QStringLiteral("0"));
    Services services = makeQtServices(paths);
    const std::shared_ptr<IBrowserView> browser = services.browser;
    Program program(std::move(services), store);
    PageShownExit exitOnShown("tavelin", [browser] {
        return browser->currentPath().endsWith(QStringLiteral("/Tavelin.htm"));
    });
    exitOnShown.watchContainer(program.window().browserContainer());
    // The process ends with _exit, so the folder is removed once the figure is printed.
    exitOnShown.setAfterPrint([&home] { home.remove(); });
    program.start();
    return app.exec();
}
