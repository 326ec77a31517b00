// Times what a verse file costs the program: loading it into the rich-text view and
// cutting it into one entry per paragraph (the split of a loaded file), up to the
// one entry shown.
//
// rtf_bench FILE...  prints one line per file: size, paragraphs, milliseconds.
#include "platform/RichTextView.h"
#include "text/VerseList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::printf("%-22s %9s %10s %9s %9s %9s\n", "file", "MB", "entries", "load ms", "split ms",
                "total ms");
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        RichTextView view;
        QElapsedTimer timer;
        timer.start();
        if (!view.loadFile(path)) {
            std::fprintf(stderr, "cannot load %s\n", argv[i]);
            return 1;
        }
        const qint64 loaded = timer.elapsed();

        // As the split does it: count "\par" in the view's RTF, take each non-empty
        // paragraph as an entry (its RTF document is written when the entry is used),
        // and leave the view empty.
        const qsizetype pars = view.textRtfParCount();
        const std::shared_ptr<ParagraphEntries> made = view.paragraphEntries();
        VerseList entries;
        const int maker = entries.addMaker(made);
        const qsizetype count = view.paragraphCount();
        qsizetype taken = 0;
        for (qsizetype p = 0; p < pars; ++p) {
            if (taken < count && !view.paragraphText(taken).isEmpty())
                entries.appendMade(maker, taken++);
        }
        view.removeLeadingParagraphs(taken, *made);
        // The verse shown: one entry written.
        if (entries.count() > 0 && entries.at(entries.count() / 2 + 1).isEmpty()) return 1;
        const qint64 total = timer.elapsed();

        std::printf("%-22s %9.2f %10lld %9lld %9lld %9lld\n",
                    qPrintable(QFileInfo(path).fileName()), QFileInfo(path).size() / 1048576.0,
                    static_cast<long long>(entries.count()), static_cast<long long>(loaded),
                    static_cast<long long>(total - loaded), static_cast<long long>(total));
    }
    return 0;
}
