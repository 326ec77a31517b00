// The full-list read of an HTML verse file, generated in memory, through the parser as
// the reading subsystem runs it (the file's bytes in, verses out, the cancel asked):
//   plain      20 MB body without any block tag: one text, cut into pieces
//   br         20 MB of "<br>" verses
//   paragraphs 20 MB, one paragraph per line: the common file
//   one-line   one body line full of paragraphs (N MB)
// Prints one RESULT line per case with the median of the runs.
#include <QByteArray>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "text/html/HtmlVerses.h"

namespace {

QByteArray make(const char* kind, qsizetype bytes) {
    QByteArray t = "<html>\r\n<head><title>Bench</title></head>\r\n<body>\r\n";
    const QByteArray plain = "Ein Satz ohne Schnitt, der nur weiterl\xC3\xA4uft Nr. ";
    qsizetype n = 0;
    const bool oneLine = std::strcmp(kind, "one-line") == 0;
    while (t.size() < bytes) {
        const QByteArray num = QByteArray::number(n++);
        if (std::strcmp(kind, "plain") == 0)
            t += plain + num + "\r\n";
        else if (std::strcmp(kind, "br") == 0)
            t += plain + num + "<br>\r\n";
        else if (std::strcmp(kind, "paragraphs") == 0)
            t += "<p>" + plain + num + "</p>\r\n";
        else
            t += "<p>" + plain + num + "</p>";
    }
    if (oneLine) t += "\r\n";
    return t + "</body>\r\n</html>\r\n";
}

} // namespace

int main(int argc, char** argv) {
    const char* kind = argc > 1 ? argv[1] : "plain";
    const double mb = argc > 2 ? std::atof(argv[2]) : 20.0;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const QByteArray file = make(kind, static_cast<qsizetype>(mb * 1e6));
    std::vector<double> ms;
    qsizetype verses = 0, asks = 0;
    for (int r = 0; r < runs; ++r) {
        asks = 0;
        QElapsedTimer timer;
        timer.start();
        const html::HtmlVerseRead read = html::readHtmlVerses(file, [&](qsizetype) {
            ++asks;
            return true;
        });
        ms.push_back(timer.nsecsElapsed() / 1e6);
        verses = static_cast<qsizetype>(read.verses.size());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("RESULT bench=htmlread kind=%s bytes=%lld asks=%lld verses=%lld median_ms=%.1f "
                "ms_per_mb=%.2f\n",
                kind, static_cast<long long>(file.size()), static_cast<long long>(asks),
                static_cast<long long>(verses), ms[ms.size() / 2],
                ms[ms.size() / 2] / (file.size() / 1e6));
    return 0;
}
