// Builds the real services and the program, nothing else.
#include <QApplication>

#include "app/Program.h"
#include "platform/QtServices.h"
#include "platform/SettingsStore.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    setUpApplication();

    const Paths paths = realPaths();
    SettingsStore store(paths.configFolder);
    Program program(makeQtServices(paths), store);
    program.start();
    return app.exec();
}
