// Verse reads as the user waits for them, side by side in the same run:
//   bench-verses-fullread core   FILE [reps]   the pure core: read all, forEachLine into
//                                              a VerseList, against `shuf -n 1 FILE`
//   bench-verses-fullread window FILE [reps]   full-list mode in the real window with the
//                                              real services, SHOWN (run under Xvfb with
//                                              xcb): from the command (einlesen) to the
//                                              verse painted, against `shuf -n 1 FILE`
//                                              (an HTML file: `xmllint --html --noout`)
//   bench-verses-fullread quicktipp A B [reps] QuickTipp mode in the same shown window,
//                                              alternating file A and file B (a file
//                                              with LF lines and the same with CR LF)
// Each mode runs in its own process so that ru_maxrss belongs to that mode alone.
// shuf's own peak memory is not taken from wait4: a child spawned with vfork carries
// the parent's high-water mark into its ru_maxrss (run.sh uses /usr/bin/time for it).
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "app/Program.h"
#include "platform/QtServices.h"
#include "platform/SettingsStore.h"
#include "text/Encoding.h"
#include "text/LineReader.h"
#include "text/VerseList.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double maxRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Notes the first paint of any widget once armed. A widget is painted in the window's
// repaint pass, which ends by flushing the backing store to the screen.
class PaintWatch : public QObject {
  public:
    bool armed = false;
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (armed && event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// From the command to its result on the screen: runs einlesen, then lets the event
// loop run until the window has painted what changed (and its repaint pass ended).
template <typename Command> double commandToScreen(Command&& command, PaintWatch& watch) {
    watch.armed = false;
    watch.painted = false;
    const auto t0 = Clock::now();
    command();
    watch.armed = true;
    while (!watch.painted && msSince(t0) < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!watch.painted) QThread::usleep(50);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents); // the rest of the pass
    const double ms = msSince(t0);
    watch.armed = false;
    return watch.painted ? ms : -1;
}

bool isHtml(const char* path) {
    const QString suffix = QFileInfo(QString::fromLocal8Bit(path)).suffix().toLower();
    return suffix.startsWith(QStringLiteral("htm"));
}

// The peer of a read: `shuf -n 1 FILE`, for an HTML file `xmllint --html --noout FILE`
// (libxml2's HTML parser over the whole file).
double runShuf(const char* path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char shuf[] = "shuf", n[] = "-n", one[] = "1";
    char xmllint[] = "xmllint", html[] = "--html", noout[] = "--noout";
    char* shufArgs[] = {shuf, n, one, const_cast<char*>(path), nullptr};
    char* xmllintArgs[] = {xmllint, html, noout, const_cast<char*>(path), nullptr};
    char** args = isHtml(path) ? xmllintArgs : shufArgs;
    double ms = 0;
    pid_t pid = 0;
    const auto t0 = Clock::now();
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        ms = msSince(t0);
    }
    posix_spawn_file_actions_destroy(&actions);
    return ms;
}

// The core read path of the full list, as LoadTips takes it, without the window.
qsizetype coreRead(const QString& path, VerseList& list) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    auto bytes = std::make_shared<QByteArray>(file.readAll());
    file.close();
    const bool bom = Encoding::hasUtf8Bom(*bytes);
    const int buffer = list.addBuffer(bytes, bom || Encoding::isValidUtf8(*bytes));
    const qsizetype skip = bom ? 3 : 0;
    forEachLine(*bytes, [&](qsizetype start, qsizetype length) {
        if (start == 0 && skip > 0) start = skip, length -= skip;
        list.appendLine(buffer, start, length);
        return true;
    });
    return list.count();
}

void printCommon(const char* mode, const char* path, qsizetype lines, double readMs,
                 const std::vector<double>& shufMs, double baseRss) {
    const double sizeMb = static_cast<double>(QFileInfo(QString::fromLocal8Bit(path)).size()) / 1e6;
    const double shuf = median(shufMs);
    std::printf("RESULT bench=fullread mode=%s peer=%s file=%s size_mb=%.2f lines=%lld "
                "read_ms=%.1f ms_per_mb=%.2f shuf_ms=%.1f ratio=%.2f peak_rss_mb=%.1f "
                "base_rss_mb=%.1f peak_over_size=%.2f growth_over_size=%.2f",
                mode, isHtml(path) ? "xmllint" : "shuf",
                QFileInfo(QString::fromLocal8Bit(path)).fileName().toLocal8Bit().constData(),
                sizeMb, static_cast<long long>(lines), readMs, readMs / sizeMb, shuf,
                shuf > 0 ? readMs / shuf : 0, maxRssMb(), baseRss, maxRssMb() / sizeMb,
                (maxRssMb() - baseRss) / sizeMb);
}

int runCore(const char* path, int reps) {
    const QString file = QString::fromLocal8Bit(path);
    const double baseRss = maxRssMb();
    std::vector<double> readMs, shufMs;
    qsizetype lines = 0;
    for (int rep = 0; rep <= reps; ++rep) { // rep 0 warms the page cache, not counted
        const double shuf = runShuf(path);
        VerseList list;
        const auto t0 = Clock::now();
        lines = coreRead(file, list);
        const double ms = msSince(t0);
        if (list.at(list.count() / 2).isEmpty() && lines > 2) std::fprintf(stderr, "empty entry\n");
        if (rep == 0) continue;
        readMs.push_back(ms);
        shufMs.push_back(shuf);
    }
    printCommon("core", path, lines, median(readMs), shufMs, baseRss);
    std::printf("\n");
    return 0;
}

// The real window with the real services, its settings in a temporary store, shown
// and painted once before the first measured read.
struct ShownWindow {
    QTemporaryDir home;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Program> program;
    PaintWatch watch;
    double startMs = 0;

    ShownWindow(const QString& file, bool quickTipp) {
        setenv("XDG_CONFIG_HOME", qPrintable(home.path()), 1);
        Paths paths = realPaths();
        // The scratch file Tavelin.rtf goes to the program folder: keep it out of build/.
        paths.programFolder = home.path();
        paths.configFolder = home.path() + QStringLiteral("/Tavelin");
        store = std::make_unique<SettingsStore>(paths.configFolder);
        const QString opt = QStringLiteral("Optionen");
        store->write(opt, QStringLiteral("QuickTipp"),
                     quickTipp ? QStringLiteral("1") : QStringLiteral("0"));
        store->write(opt, QStringLiteral("letzte Datei"), QFileInfo(file).absoluteFilePath());
        program = std::make_unique<Program>(makeQtServices(paths), *store);
        qApp->installEventFilter(&watch);
        const auto t0 = Clock::now();
        program->start();
        for (int i = 0; i < 50; ++i) { // until the window is on the screen and painted
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(2);
        }
        startMs = msSince(t0);
    }
};

int runWindow(const char* path, int reps) {
    ShownWindow shown(QString::fromLocal8Bit(path), false);
    Program& program = *shown.program;
    FrmTip& window = program.window();
    const double baseRss = maxRssMb();
    const qsizetype lines = program.session().Verse.count();

    // Panel 2 as a person sees it: sampled whenever the read lets events run.
    QSet<QString> panel2Seen;
    QTimer sampler;
    sampler.setInterval(1);
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { panel2Seen.insert(window.statusBar1()->panel2()); });

    std::vector<double> readMs, shufMs;
    for (int rep = 0; rep < reps; ++rep) {
        const double shuf = runShuf(path);
        panel2Seen.clear();
        sampler.start();
        readMs.push_back(commandToScreen([&] { program.reading().einlesen(); }, shown.watch));
        sampler.stop();
        shufMs.push_back(shuf);
    }
    const qsizetype panel2Values = panel2Seen.size();
    const qsizetype linesAgain = program.session().Verse.count();
    const QString finalPanel2 = window.statusBar1()->panel2();

    // Esc half-way through a read, as a key release where the window's key handling
    // sees it; it takes effect at the next event processing of the read.
    const int escDelay = std::max(1, static_cast<int>(median(readMs) / 2));
    Clock::time_point escAt;
    QTimer::singleShot(escDelay, [&] {
        escAt = Clock::now();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QApplication::sendEvent(target, &release);
    });
    auto t0 = Clock::now();
    program.reading().einlesen();
    const double escTotal = msSince(t0);
    const bool cancelled = window.statusBar1()->panel1() == QStringLiteral("Abgebrochen...");
    const double escToEnd =
        escAt == Clock::time_point{}
            ? -1
            : std::chrono::duration<double, std::milli>(Clock::now() - escAt).count();

    printCommon("window", path, lines, median(readMs), shufMs, baseRss);
    std::printf(" platform=%s start_ms=%.1f min_read_ms=%.1f lines_after_reps=%lld "
                "panel2_values=%lld panel2=%s esc_cancelled=%d esc_after_ms=%d "
                "esc_read_ms=%.1f esc_to_end_ms=%.1f entries_at_esc=%lld\n",
                qPrintable(QGuiApplication::platformName()), shown.startMs,
                *std::min_element(readMs.begin(), readMs.end()), static_cast<long long>(linesAgain),
                static_cast<long long>(panel2Values), qPrintable(finalPanel2), cancelled ? 1 : 0,
                escDelay, escTotal, escToEnd,
                static_cast<long long>(program.session().Verse.count()));
    std::fflush(stdout);
    return 0;
}

int runQuickTipp(const char* pathA, const char* pathB, int reps) {
    const QString files[2] = {QFileInfo(QString::fromLocal8Bit(pathA)).absoluteFilePath(),
                              QFileInfo(QString::fromLocal8Bit(pathB)).absoluteFilePath()};
    ShownWindow shown(files[0], true);
    Program& program = *shown.program;
    std::vector<double> ms[2];
    qsizetype chars[2] = {0, 0};
    for (int rep = 0; rep <= reps; ++rep) { // rep 0 warms up, not counted
        for (int k = 0; k < 2; ++k) {
            const int which = (rep + k) % 2; // alternating order keeps drift out
            // The text window asked for with the file as its "Datei 1", as the
            // hidden "Fenster umschalten" entry does: a read like any other.
            shown.store->write(QStringLiteral("Optionen"), QStringLiteral("Datei 1"), files[which]);
            const double t = commandToScreen(
                [&] { program.reading().switchWindow(WindowKind::Text); }, shown.watch);
            if (program.session().Buch != files[which] || program.session().Verse.count() != 1)
                std::fprintf(stderr, "unexpected read of %s\n", qPrintable(files[which]));
            chars[which] += program.session().Verse.at(1).size();
            if (rep > 0) ms[which].push_back(t);
        }
    }
    std::printf("RESULT bench=quicktipp-window platform=%s a=%s b=%s reps=%d a_ms=%.2f b_ms=%.2f "
                "ratio=%.3f a_avg_chars=%.1f b_avg_chars=%.1f peak_rss_mb=%.1f\n",
                qPrintable(QGuiApplication::platformName()),
                qPrintable(QFileInfo(files[0]).fileName()),
                qPrintable(QFileInfo(files[1]).fileName()), reps, median(ms[0]), median(ms[1]),
                median(ms[1]) / median(ms[0]), static_cast<double>(chars[0]) / (reps + 1),
                static_cast<double>(chars[1]) / (reps + 1), maxRssMb());
    std::fflush(stdout);
    return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    const bool core = argc >= 3 && std::strcmp(argv[1], "core") == 0;
    const bool window = argc >= 3 && std::strcmp(argv[1], "window") == 0;
    const bool quick = argc >= 4 && std::strcmp(argv[1], "quicktipp") == 0;
    if (!core && !window && !quick) {
        std::fprintf(stderr, "usage: %s core|window FILE [reps] | quicktipp A B [reps]\n", argv[0]);
        return 2;
    }
    const int repArg = quick ? 4 : 3;
    const int reps = argc > repArg ? std::max(1, std::atoi(argv[repArg])) : 5;
    if (core) return runCore(argv[2], reps);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavelin"));
    QApplication::setOrganizationName(QStringLiteral("Tavelin"));
    if (window) return runWindow(argv[2], reps);
    return runQuickTipp(argv[2], argv[3], reps);
}
