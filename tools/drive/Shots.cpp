// tavelin-shots: the pictures of the documentation, taken from the real window with the
// driver's scripted desktop services on a display (xcb under Xvfb):
//   tavelin-shots PROGRAM_FOLDER OUT_DIR
// writes OUT_DIR/fenster-text.png, fenster-rtf.png and fenster-html.png (the window on
// each of the three standard verse files, the HTML one on the "Rosen" stationery) and
// info-gelb.png and info-grau.png (the Info dialog beside the window, in both designs).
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
#include <memory>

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

// Widgets side by side as they stand on the screen.
bool shoot(const QList<QWidget*>& windows, const QString& path) {
    settle();
    QRect all;
    for (QWidget* w : windows)
        all = all.united(w->frameGeometry());
    QPixmap shot(all.size());
    shot.fill(QColor(64, 64, 64));
    QPainter p(&shot);
    for (QWidget* w : windows)
        p.drawPixmap(w->frameGeometry().topLeft() - all.topLeft(), w->grab());
    p.end();
    return shot.save(path);
}

struct Run {
    QTemporaryDir home;
    Paths paths;
    std::unique_ptr<SettingsStore> store;
    ScriptedState state;
    std::unique_ptr<Program> program;

    Run(const QString& programFolder, const QString& verseFile, float draw = 0.3f) {
        paths.programFolder = programFolder;
        paths.executablePath = paths.programFolder + QStringLiteral("/Tavelin");
        paths.configFolder = home.path() + QStringLiteral("/.config/Tavelin");
        paths.desktopFolder = home.path() + QStringLiteral("/Desktop");
        paths.autostartFolder = home.path() + QStringLiteral("/.config/autostart");
        store = std::make_unique<SettingsStore>(paths.configFolder);
        static const char* const names[] = {"TIPP_DES_TAGES.TXT", "TIPP_DES_TAGES.RTF",
                                            "TIPP_DES_TAGES.HTM"};
        for (int kind = 1; kind <= 3; ++kind)
            option(QStringLiteral("Datei %1").arg(kind), file(QLatin1String(names[kind - 1])));
        option(QStringLiteral("letzte Datei"), file(verseFile));
        option(QStringLiteral("HTML-Briefpapier"), file(QStringLiteral("Briefpapier Rosen.htm")));
        state.randoms = {draw, draw};
    }
    QString file(const QString& name) const { return paths.programFolder + u'/' + name; }
    void option(const QString& key, const QString& value) {
        store->write(QStringLiteral("Optionen"), key, value);
    }
    Program& start() {
        program = std::make_unique<Program>(makeScriptedServices(paths, state), *store);
        state.window = &program->window();
        program->start();
        return *program;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (argc < 3) {
        std::cerr << "usage: tavelin-shots PROGRAM_FOLDER OUT_DIR\n";
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    bool ok = true;
    {
        Run run(folder, QStringLiteral("TIPP_DES_TAGES.TXT"));
        Program& program = run.start();
        ok = shoot({&program.window()}, out + QStringLiteral("/fenster-text.png")) && ok;
        program.window().click(Menu::mnuInfo);
        Info* info = program.info();
        ok = info && shoot({&program.window(), info}, out + QStringLiteral("/info-gelb.png")) && ok;
        if (info) info->click(QStringLiteral("Image2"));
        ok = info && shoot({&program.window(), info}, out + QStringLiteral("/info-grau.png")) && ok;
    }
    {
        Run run(folder, QStringLiteral("TIPP_DES_TAGES.RTF"), 0.6f);
        Program& program = run.start();
        ok = shoot({&program.window()}, out + QStringLiteral("/fenster-rtf.png")) && ok;
    }
    {
        Run run(folder, QStringLiteral("TIPP_DES_TAGES.HTM"));
        Program& program = run.start();
        const bool shown = run.state.browser->waitForPage(30000);
        QThread::msleep(300);
        ok = shown && shoot({&program.window()}, out + QStringLiteral("/fenster-html.png")) && ok;
    }
    return ok ? 0 : 1;
}
