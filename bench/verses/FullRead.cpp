// Full-list read of a verse file, side by side with `shuf -n 1` on the same file in
// the same run, alternating, with the peak memory of this process.
//   bench-verses-fullread core   FILE [reps]   the pure core: read all, forEachLine
//                                              into a VerseList
//   bench-verses-fullread window FILE [reps]   the real window: FrmTip with the real
//                                              services on the offscreen platform,
//                                              "QuickTipp" 0 and "letzte Datei" FILE
//                                              in a temporary store; start() once,
//                                              then einlesen() per rep
// Each mode runs in its own process so that ru_maxrss belongs to that mode alone.
// shuf's own peak memory is not taken from wait4: a child spawned with vfork carries
// the parent's high-water mark into its ru_maxrss (run.sh uses /usr/bin/time for it).
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSet>
#include <QTemporaryDir>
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

double runShuf(const char* path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char shuf[] = "shuf", n[] = "-n", one[] = "1";
    char* args[] = {shuf, n, one, const_cast<char*>(path), nullptr};
    double ms = 0;
    pid_t pid = 0;
    const auto t0 = Clock::now();
    if (posix_spawnp(&pid, "shuf", &actions, nullptr, args, environ) == 0) {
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
    std::printf("RESULT bench=fullread mode=%s file=%s size_mb=%.2f lines=%lld read_ms=%.1f "
                "ms_per_mb=%.2f shuf_ms=%.1f ratio=%.2f peak_rss_mb=%.1f base_rss_mb=%.1f "
                "peak_over_size=%.2f growth_over_size=%.2f",
                mode, QFileInfo(QString::fromLocal8Bit(path)).fileName().toLocal8Bit().constData(),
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

int runWindow(int argc, char* argv[], const char* path, int reps) {
    // The benchmark needs no screen; a given QT_QPA_PLATFORM still wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", qPrintable(home.path()), 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavelin"));
    QApplication::setOrganizationName(QStringLiteral("Tavelin"));

    Paths paths = realPaths();
    // The scratch file Tavelin.rtf goes to the program folder: keep it out of build/.
    paths.programFolder = home.path();
    SettingsStore store(paths.configFolder);
    const QString opt = QStringLiteral("Optionen");
    store.write(opt, QStringLiteral("QuickTipp"), QStringLiteral("0"));
    store.write(opt, QStringLiteral("letzte Datei"),
                QFileInfo(QString::fromLocal8Bit(path)).absoluteFilePath());
    Program program(makeQtServices(paths), store);
    FrmTip& window = program.window();
    const double baseRss = maxRssMb();

    // Panel 2 as a person sees it: sampled whenever the read lets events run.
    QSet<QString> panel2Seen;
    QTimer sampler;
    sampler.setInterval(1);
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { panel2Seen.insert(window.statusBar1()->panel2()); });

    (void)runShuf(path); // warms the page cache for both readers
    auto t0 = Clock::now();
    program.start();
    const double startMs = msSince(t0);
    const qsizetype lines = program.session().Verse.count();

    std::vector<double> readMs, shufMs;
    for (int rep = 0; rep < reps; ++rep) {
        const double shuf = runShuf(path);
        panel2Seen.clear();
        sampler.start();
        t0 = Clock::now();
        program.reading().einlesen();
        readMs.push_back(msSince(t0));
        sampler.stop();
        shufMs.push_back(shuf);
    }
    const qsizetype panel2Values = panel2Seen.size();
    const qsizetype linesAgain = program.session().Verse.count();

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
    t0 = Clock::now();
    program.reading().einlesen();
    const double escTotal = msSince(t0);
    const bool cancelled = window.statusBar1()->panel1() == QStringLiteral("Abgebrochen...");
    const double escToEnd =
        escAt == Clock::time_point{}
            ? -1
            : std::chrono::duration<double, std::milli>(Clock::now() - escAt).count();

    printCommon("window", path, lines, median(readMs), shufMs, baseRss);
    std::printf(" start_ms=%.1f lines_after_reps=%lld panel2_values=%lld esc_cancelled=%d "
                "esc_after_ms=%d esc_read_ms=%.1f esc_to_end_ms=%.1f entries_at_esc=%lld\n",
                startMs, static_cast<long long>(linesAgain), static_cast<long long>(panel2Values),
                cancelled ? 1 : 0, escDelay, escTotal, escToEnd,
                static_cast<long long>(program.session().Verse.count()));
    std::fflush(stdout);
    return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3 || (std::strcmp(argv[1], "core") != 0 && std::strcmp(argv[1], "window") != 0)) {
        std::fprintf(stderr, "usage: %s core|window FILE [reps]\n", argv[0]);
        return 2;
    }
    const int reps = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    if (std::strcmp(argv[1], "core") == 0) return runCore(argv[2], reps);
    return runWindow(argc, argv, argv[2], reps);
}
