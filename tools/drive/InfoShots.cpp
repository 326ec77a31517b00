// tavelin-info-shots: pictures of the Info dialog beside the main window, in the
// yellow and in the grey design, for the documentation. Runs the real window with
// the driver's scripted services on a display (xcb under Xvfb):
//   tavelin-info-shots PROGRAM_FOLDER OUT_DIR
// writes OUT_DIR/info-gelb.png and OUT_DIR/info-grau.png.
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>

#include "ScriptedServices.h"
#include "app/Program.h"
#include "platform/SettingsStore.h"

namespace {
void settle() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(25);
    }
}

// The main window and the dialog side by side as they stand on the screen.
bool shoot(Program& program, const QString& path) {
    settle();
    Info* info = program.info();
    if (!info) return false;
    QWidget& main = program.window();
    const QRect mainRect = main.frameGeometry();
    const QRect infoRect = info->frameGeometry();
    const QRect all = mainRect.united(infoRect);
    QPixmap shot(all.size());
    shot.fill(QColor(64, 64, 64));
    QPainter p(&shot);
    p.drawPixmap(mainRect.topLeft() - all.topLeft(), main.grab());
    p.drawPixmap(infoRect.topLeft() - all.topLeft(), info->grab());
    p.end();
    return shot.save(path);
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (argc < 3) {
        std::cerr << "usage: tavelin-info-shots PROGRAM_FOLDER OUT_DIR\n";
        return 2;
    }
    QTemporaryDir home;
    Paths paths;
    paths.programFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    paths.executablePath = paths.programFolder + QStringLiteral("/Tavelin");
    paths.configFolder = home.path() + QStringLiteral("/.config/Tavelin");
    paths.desktopFolder = home.path() + QStringLiteral("/Desktop");
    paths.autostartFolder = home.path() + QStringLiteral("/.config/autostart");
    SettingsStore store(paths.configFolder);
    for (int kind = 1; kind <= 3; ++kind) {
        static const char* const names[] = {"TIPP_DES_TAGES.TXT", "TIPP_DES_TAGES.RTF",
                                            "TIPP_DES_TAGES.HTM"};
        store.write(QStringLiteral("Optionen"), QStringLiteral("Datei %1").arg(kind),
                    paths.programFolder + QLatin1Char('/') + QLatin1String(names[kind - 1]));
    }
    store.write(QStringLiteral("Optionen"), QStringLiteral("letzte Datei"),
                paths.programFolder + QStringLiteral("/TIPP_DES_TAGES.TXT"));

    ScriptedState state;
    state.randoms = {0.3f};
    Program program(makeScriptedServices(paths, state), store);
    state.window = &program.window();
    program.start();
    program.window().click(QStringLiteral("mnuInfo"));
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    bool ok = shoot(program, out + QStringLiteral("/info-gelb.png"));
    if (Info* info = program.info()) info->click(QStringLiteral("Image2"));
    ok = shoot(program, out + QStringLiteral("/info-grau.png")) && ok;
    return ok ? 0 : 1;
}
