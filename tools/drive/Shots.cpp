// tavelin-shots: the pictures of the documentation, taken from the real window with the
// driver's scripted desktop services on a display (xcb under Xvfb):
//   tavelin-shots SHIPPED_FOLDER OUT_DIR [HOME]
// writes OUT_DIR/fenster-text.png, fenster-rtf.png and fenster-html.png (the window on
// each of the three standard verse files, the HTML one on the "Rosen" stationery),
// fenster-dunkel.png (the text window in the dark design) and info-gelb.png and
// info-grau.png (the Info dialog beside the window, in both light designs).
//
// The window shows paths, so the pictures are taken as an installed Tavelin runs: the
// program folder is HOME/.local/share/Tavelin, filled from SHIPPED_FOLDER (the files a
// package ships, the repository's data/) the way an installed start fills it, and the
// executable is /usr/bin/tavelin. HOME is a folder that does not exist yet, made for the
// pictures and removed afterwards (for example /home/anna, which shows what a user
// sees); without it a temporary folder stands in.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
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
#include "platform/ProgramFolder.h"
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

const QString InstalledExecutable = QStringLiteral("/usr/bin/tavelin");

QString programFolderIn(const QString& home) {
    return home + QStringLiteral("/.local/share/Tavelin");
}

// The user's home for the pictures: made here, removed at the end.
class Home {
  public:
    explicit Home(const QString& chosen) {
        if (chosen.isEmpty()) {
            m_path = m_temporary.path();
            return;
        }
        if (QFileInfo::exists(chosen) || !QDir().mkpath(chosen)) return;
        m_path = QDir(chosen).absolutePath();
        m_made = true;
    }
    ~Home() {
        if (m_made) QDir(m_path).removeRecursively();
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;
    // Empty when the chosen folder existed already or could not be made.
    const QString& path() const { return m_path; }

  private:
    QTemporaryDir m_temporary;
    QString m_path;
    bool m_made = false;
};

struct Run {
    Paths paths;
    std::unique_ptr<SettingsStore> store;
    ScriptedState state;
    std::unique_ptr<Program> program;

    // Each run starts with the settings of a new user.
    Run(const QString& home, const QString& verseFile, float draw = 0.3f) {
        paths.programFolder = programFolderIn(home);
        paths.executablePath = InstalledExecutable;
        paths.configFolder = home + QStringLiteral("/.config/Tavelin");
        paths.desktopFolder = home + QStringLiteral("/Desktop");
        paths.autostartFolder = home + QStringLiteral("/.config/autostart");
        QDir(paths.configFolder).removeRecursively();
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
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: tavelin-shots SHIPPED_FOLDER OUT_DIR [HOME]\n";
        return 2;
    }
    const QString shipped = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const Home home(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    if (home.path().isEmpty()) {
        std::cerr << "tavelin-shots: HOME must be a folder that does not exist yet\n";
        return 2;
    }
    const QString folder = programFolderIn(home.path());
    const SeedResult seeded = seedProgramFolder(shipped, folder);
    if (seeded.copied.isEmpty() || !seeded.failed.isEmpty()) {
        std::cerr << "tavelin-shots: cannot fill " << qPrintable(folder) << " from "
                  << qPrintable(shipped) << "\n";
        return 1;
    }
    bool ok = true;
    {
        Run run(home.path(), QStringLiteral("TIPP_DES_TAGES.TXT"));
        Program& program = run.start();
        ok = shoot({&program.window()}, out + QStringLiteral("/fenster-text.png")) && ok;
        program.window().click(Menu::mnuInfo);
        Info* info = program.info();
        ok = info && shoot({&program.window(), info}, out + QStringLiteral("/info-gelb.png")) && ok;
        if (info) info->click(QStringLiteral("Image2"));
        ok = info && shoot({&program.window(), info}, out + QStringLiteral("/info-grau.png")) && ok;
    }
    {
        Run run(home.path(), QStringLiteral("TIPP_DES_TAGES.TXT"));
        run.option(QStringLiteral("Design"), QStringLiteral("3"));
        Program& program = run.start();
        ok = shoot({&program.window()}, out + QStringLiteral("/fenster-dunkel.png")) && ok;
    }
    {
        Run run(home.path(), QStringLiteral("TIPP_DES_TAGES.RTF"), 0.6f);
        Program& program = run.start();
        ok = shoot({&program.window()}, out + QStringLiteral("/fenster-rtf.png")) && ok;
    }
    {
        Run run(home.path(), QStringLiteral("TIPP_DES_TAGES.HTM"));
        Program& program = run.start();
        const bool shown = run.state.browser->waitForPage(30000);
        QThread::msleep(300);
        ok = shown && shoot({&program.window()}, out + QStringLiteral("/fenster-html.png")) && ok;
    }
    return ok ? 0 : 1;
}
