// QuickTipp draw cost against file size: open, first line (byte-order mark check),
// drawRandomLine, close and decode, exactly as the QuickTipp reading does it, on a
// small and a large file in alternating rounds of the same run.
//   bench-verses-quicktipp SMALL LARGE [rounds] [draws-per-round] [--cold]
// --cold evicts both files from the page cache before every draw (posix_fadvise on
// these files only), so each draw pays one real read from the disk.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <vector>

#include "text/Encoding.h"
#include "text/LineReader.h"

namespace {
using Clock = std::chrono::steady_clock;

void evict(const char* path) {
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// One draw through the reader's own path; returns the decoded verse's length so the
// work cannot be optimised away.
qsizetype draw(const QString& path, float r) {
    const VerseDraw d = drawVerse(path, r);
    return d.empty ? -1 : d.line.size();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SMALL LARGE [rounds] [draws] [--cold]\n", argv[0]);
        return 2;
    }
    const bool cold = std::strcmp(argv[argc - 1], "--cold") == 0;
    const int positional = cold ? argc - 1 : argc;
    const char* paths[2] = {argv[1], argv[2]};
    const int rounds = positional > 3 ? std::atoi(argv[3]) : 21;
    const int draws = positional > 4 ? std::atoi(argv[4]) : (cold ? 50 : 5000);
    std::mt19937 gen(20021212);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);

    std::vector<double> perDraw[2]; // microseconds per draw, one figure per round
    qsizetype sink = 0;
    for (int round = 0; round < rounds; ++round) {
        // Alternating the order keeps any drift of the machine out of the ratio.
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            const QString path = QString::fromLocal8Bit(paths[which]);
            double total = 0;
            for (int i = 0; i < draws; ++i) {
                if (cold) evict(paths[which]);
                const auto t0 = Clock::now();
                sink += draw(path, uniform(gen));
                total += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            }
            perDraw[which].push_back(total / draws);
        }
    }
    const double small = median(perDraw[0]), large = median(perDraw[1]);
    std::printf("RESULT bench=quicktipp cache=%s rounds=%d draws=%d small_us=%.2f large_us=%.2f "
                "ratio=%.3f sink=%lld\n",
                cold ? "cold" : "warm", rounds, draws, small, large, large / small,
                static_cast<long long>(sink));
    return 0;
}
