// "Jeder Vers einmal": what a QuickTipp draw from an indexed large file costs with the
// round on, against one from a 1 KiB file, and beside the same draws without the round
// (the peers); and the size of the round of a file of many verses.
//   bench-rounds draw SMALL LARGE STATE CACHE [draws]
//   bench-rounds state VERSES
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "app/navigation/VerseChoice.h"
#include "app/verses/QuickTippDraws.h"
#include "text/LineReader.h"

namespace {
using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2] * 1e6;
}

struct Drawer {
    VerseIndexStore& store;
    RoundStore& rounds;
    std::mt19937 random{1};
    std::uniform_real_distribution<double> uniform{0.0, 1.0};

    // With the round: through the verse index, the verse chosen from the round.
    qsizetype withRound(const QString& path) {
        DrawHooks hooks;
        hooks.random = [&] { return static_cast<float>(std::min(uniform(random), 0.9999999)); };
        VerseRule rule;
        rule.everyOnce = true;
        hooks.choose = [&](quint64 count) {
            return chooseVerse(rule, rounds, path, count, [&] { return uniform(random); });
        };
        return drawTextVerse(path, store, hooks).line.value_or(QString()).size();
    }
    // The same draw through the index, the verse picked at random: the round's own part
    // is the difference.
    qsizetype indexOnly(const QString& path) {
        DrawHooks hooks;
        hooks.random = [&] { return static_cast<float>(std::min(uniform(random), 0.9999999)); };
        hooks.choose = [&](quint64 count) {
            return verseround::pickBelow(count, [&] { return uniform(random); });
        };
        return drawTextVerse(path, store, hooks).line.value_or(QString()).size();
    }
    // Without: the line draw of QuickTipp mode, as it always was.
    qsizetype plain(const QString& path) {
        return drawVerse(path, static_cast<float>(std::min(uniform(random), 0.9999999)))
            .line.size();
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("state")) {
        const quint64 verses = args[2].toULongLong();
        const QByteArray bytes = verseround::encode(verseround::fresh(verses, 1), 1);
        std::printf("round of %llu verses: %lld bytes (%.2f MB)\n",
                    static_cast<unsigned long long>(verses), static_cast<long long>(bytes.size()),
                    bytes.size() / 1e6);
        return 0;
    }
    if (args.size() >= 6 && args[1] == QLatin1String("draw")) {
        const int draws = args.size() > 6 ? args[6].toInt() : 2000;
        VerseIndexStore store(args[5]);
        RoundStore rounds(args[4]);
        Drawer d{store, rounds};
        qsizetype sink = 0;
        // The index of each file is built (or found) before the timing.
        sink += d.withRound(args[2]) + d.withRound(args[3]);
        std::vector<double> small, large, smallPlain, largePlain, smallIndex, largeIndex;
        for (int i = 0; i < draws; ++i) {
            auto t = Clock::now();
            sink += d.withRound(args[2]);
            small.push_back(std::chrono::duration<double>(Clock::now() - t).count());
            t = Clock::now();
            sink += d.withRound(args[3]);
            large.push_back(std::chrono::duration<double>(Clock::now() - t).count());
            t = Clock::now();
            sink += d.plain(args[2]);
            smallPlain.push_back(std::chrono::duration<double>(Clock::now() - t).count());
            t = Clock::now();
            sink += d.plain(args[3]);
            largePlain.push_back(std::chrono::duration<double>(Clock::now() - t).count());
            t = Clock::now();
            sink += d.indexOnly(args[2]);
            smallIndex.push_back(std::chrono::duration<double>(Clock::now() - t).count());
            t = Clock::now();
            sink += d.indexOnly(args[3]);
            largeIndex.push_back(std::chrono::duration<double>(Clock::now() - t).count());
        }
        const double s = median(small), l = median(large);
        std::printf("round on, draw median: small %.1f us, large %.1f us, ratio %.2f\n", s, l,
                    l / s);
        std::printf("round off, same draw through the index, median: small %.1f us, large %.1f us, "
                    "ratio %.2f\n",
                    median(smallIndex), median(largeIndex),
                    median(largeIndex) / median(smallIndex));
        std::printf("round off (line draw), median: small %.1f us, large %.1f us (%lld)\n",
                    median(smallPlain), median(largePlain), static_cast<long long>(sink % 10));
        return 0;
    }
    std::fprintf(stderr, "usage: bench-rounds draw SMALL LARGE STATE CACHE [n] | state VERSES\n");
    return 2;
}
