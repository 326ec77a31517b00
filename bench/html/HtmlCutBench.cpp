// The full-list read of an HTML verse file, generated in memory, as the reading
// subsystem runs it (decoded text in, verses out, a read step per line):
//   plain      20 MB body without any cutting tag: the buffer grows to the whole body
//   stuck-br   20 MB of "<br>" verses, the first "<br>" stuck at the buffer's start so
//              the loop runs on every line and cuts nothing
//   paragraphs 20 MB, one paragraph per line: the common file
//   one-line   one body line full of paragraphs (N MB): every cut scans the rest
// Prints one RESULT line per case with the median of the runs.
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "text/html/HtmlCut.h"

namespace {

QString make(const char* kind, qsizetype bytes) {
    QString t = QStringLiteral("<html>\r\n<head><title>Bench</title></head>\r\n<body>\r\n");
    const QString plain = QStringLiteral("Ein Satz ohne Schnitt, der nur weiterläuft Nr. ");
    qsizetype n = 0;
    const bool oneLine = qstrcmp(kind, "one-line") == 0;
    while (t.size() < bytes) {
        const QString num = QString::number(n++);
        if (qstrcmp(kind, "plain") == 0)
            t += plain + num + QStringLiteral("\r\n");
        else if (qstrcmp(kind, "stuck-br") == 0)
            t += plain + num + QStringLiteral("<br>\r\n");
        else if (qstrcmp(kind, "paragraphs") == 0)
            t += QStringLiteral("<p>") + plain + num + QStringLiteral("</p>\r\n");
        else
            t += QStringLiteral("<p>") + plain + num + QStringLiteral("</p>");
    }
    if (oneLine) t += QStringLiteral("\r\n");
    return t + QStringLiteral("</body>\r\n</html>\r\n");
}

} // namespace

int main(int argc, char** argv) {
    const char* kind = argc > 1 ? argv[1] : "plain";
    const double mb = argc > 2 ? std::atof(argv[2]) : 20.0;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const QString text = make(kind, static_cast<qsizetype>(mb * 1e6));
    std::vector<double> ms;
    qsizetype verses = 0, steps = 0;
    for (int r = 0; r < runs; ++r) {
        steps = 0;
        QElapsedTimer timer;
        timer.start();
        const html::HtmlFullRead read = html::readHtmlVerses(text, [&](qsizetype) {
            ++steps;
            return true;
        });
        ms.push_back(timer.nsecsElapsed() / 1e6);
        verses = read.verses.size();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("RESULT bench=htmlcut kind=%s chars=%lld lines=%lld verses=%lld median_ms=%.1f "
                "ms_per_mb=%.2f\n",
                kind, static_cast<long long>(text.size()), static_cast<long long>(steps),
                static_cast<long long>(verses), ms[ms.size() / 2],
                ms[ms.size() / 2] / (text.size() / 1e6));
    return 0;
}
