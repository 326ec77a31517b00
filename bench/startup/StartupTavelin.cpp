// What src/main.cpp does, ended at the first paint of the status bar with its text.
//
// The product takes no configuration from the environment, so the benchmark is its
// own executable: real services and the real settings store, the store in a fresh
// temporary XDG_CONFIG_HOME and the program folder the build fills with the standard
// verse files. The store names the standard text file as "letzte Datei", as after any
// earlier run, so the start reads and shows a verse. With --first-start the store
// stays empty: the start then finds no file and panel 1 stays empty, panel 2 shows
// "?", which still counts as the first status text.
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

#include "FirstPaint.h"
#include "app/Program.h"
#include "platform/QtServices.h"
#include "platform/SettingsStore.h"

int main(int argc, char* argv[]) {
    markMainEntry();
    // Set before QApplication so that Qt's standard paths see it. The process ends with
    // _exit, so the folder is removed explicitly once the figure is printed.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", qPrintable(home.path()), 1);

    QApplication app(argc, argv);
    setUpApplication();

    Paths paths = realPaths();
    paths.programFolder = QStringLiteral(TAVELIN_BENCH_PROGRAM_DIR);
    paths.executablePath = paths.programFolder + QStringLiteral("/Tavelin");
    SettingsStore store(paths.configFolder);
    const bool firstStart = argc > 1 && std::strcmp(argv[argc - 1], "--first-start") == 0;
    if (!firstStart)
        store.write(QStringLiteral("Optionen"), QStringLiteral("letzte Datei"),
                    paths.programFolder + QStringLiteral("/TIPP_DES_TAGES.TXT"));
    Program program(makeQtServices(paths), store);
    FrmTip& window = program.window();
    FirstPaintExit exitOnPaint(
        window.statusBar1(),
        [&window] {
            return !window.statusBar1()->panel1().isEmpty() ||
                   !window.statusBar1()->panel2().isEmpty();
        },
        "tavelin", [&home] { home.remove(); });
    program.start();
    return app.exec();
}
