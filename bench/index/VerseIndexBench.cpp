// The verse index of a large file: how long it takes to build (one pass of the
// reader), and what a QuickTipp draw from an indexed file costs against a small one.
//   bench-verse-index build FILE CACHE      builds the index into CACHE, prints seconds
//   bench-verse-index draw SMALL LARGE CACHE [draws]
//                                           median draw time of each, alternating
#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <vector>

#include "app/verses/QuickTippDraws.h"
#include "text/LineReader.h"
#include "text/VerseText.h"

namespace {
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

VerseIndexStore::Build buildFor(const QString& path) {
    if (verseKindOf(path) == VerseKind::Html) return htmlIndexBuild(path);
    if (verseKindOf(path) == VerseKind::Rtf) return rtfIndexBuild();
    VerseIndexStore::Build how{VerseIndexKind::TextLines, 0, {}, {}};
    how.scan = [](QIODevice& file, const SpanSink& onSpan, const ScanProgress& wanted) {
        return scanTextLineSpans(file, onSpan, wanted);
    };
    return how;
}

// One QuickTipp draw as the window makes it: text by the line draw, HTML and RTF
// through their index.
qsizetype draw(const QString& path, VerseIndexStore& store, std::mt19937& random) {
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    DrawHooks hooks;
    hooks.random = [&] { return std::min(uniform(random), 0.99999994f); };
    if (verseKindOf(path) == VerseKind::Html) return drawHtmlVerse(path, store, hooks).text.size();
    if (verseKindOf(path) == VerseKind::Rtf)
        return drawRtfVerse(path, store, hooks).document.value_or(QByteArray()).size();
    return drawVerse(path, hooks.random()).line.size();
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("build")) {
        VerseIndexStore store(args[3]);
        const auto start = Clock::now();
        bool cancelled = false;
        auto index = store.build(args[2], buildFor(args[2]), &cancelled);
        const double took = seconds(start);
        std::printf("build %.3f s, %llu verses, peak %ld KiB\n", took,
                    index ? static_cast<unsigned long long>(index->count()) : 0ULL, peakKiB());
        return index ? 0 : 1;
    }
    if (args.size() >= 5 && args[1] == QLatin1String("draw")) {
        const int draws = args.size() > 5 ? args[5].toInt() : 2000;
        VerseIndexStore store(args[4]);
        std::mt19937 random(1);
        qsizetype sink = 0;
        // The index of each file is built (or found) before the timing.
        sink += draw(args[2], store, random) + draw(args[3], store, random);
        std::vector<double> small, large;
        for (int i = 0; i < draws; ++i) {
            auto t = Clock::now();
            sink += draw(args[2], store, random);
            small.push_back(seconds(t));
            t = Clock::now();
            sink += draw(args[3], store, random);
            large.push_back(seconds(t));
        }
        std::sort(small.begin(), small.end());
        std::sort(large.begin(), large.end());
        const double s = small[small.size() / 2] * 1e6, l = large[large.size() / 2] * 1e6;
        std::printf("draw median: small %.1f us, large %.1f us, ratio %.2f (%lld)\n", s, l, l / s,
                    static_cast<long long>(sink % 10));
        return 0;
    }
    std::fprintf(stderr,
                 "usage: bench-verse-index build FILE CACHE | draw SMALL LARGE CACHE [n]\n");
    return 2;
}
