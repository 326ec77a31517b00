// Searching verse files of every kind through the whole file, with and without a
// stored verse index, a file larger than the pieces held in memory, a file that
// vanishes during the search, and Esc in the search dialog.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/search/FileSearch.h"
#include "app/search/Suche.h"
#include "app/verses/QuickTippDraws.h"

namespace {

// Writes the bytes unchanged, with no encoding step. A failed open ends only this helper, since
// ASSERT returns from the function it is in.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Searches one file as the kind its name gives and collects the hit texts in order; onHit returns
// true to keep the search going. If end is given, it receives how the search ended.
QStringList hitsIn(const QString& path, const QString& typed, VerseIndexStore& indexes,
                   SearchEnd* end = nullptr) {
    QStringList hits;
    SearchHooks hooks;
    hooks.onHit = [&](const SearchHit& hit) {
        hits << hit.text;
        return true;
    };
    const SearchEnd e = searchFile(path, verseKindOf(path), search::Query(typed), indexes, hooks);
    if (end) *end = e;
    return hits;
}

// One file kind: the file name that decides the kind, its raw bytes, the words as typed, and the
// hit texts expected in order.
struct KindCase {
    const char* name;
    const char* file;
    QByteArray bytes;
    const char16_t* typed;
    QStringList hits;
};

TEST(SearchFile, EveryKindWithAndWithoutItsIndex) {
    const KindCase cases[] = {
        {"text",
         "a.txt",
         "Kopf\nViele Gr\xC3\xBC\xC3\x9F"
         "e\r\nnichts\nGRUESSE\n",
         u"grüße",
         {"Viele Grüße", "GRUESSE"}},
        {"text in Windows-1252",
         "b.txt",
         "M\xFC"
         "de Gr\xFC\xDF"
         "e\nsonst\n",
         u"gruesse",
         {"Müde Grüße"}},
        {"RTF, a word across a line break of the file",
         "c.rtf",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n\\f0 Gna\r\nde sei mit euch\\par\r\n"
         "{\\b Friede} und \\'c4rger\\par\r\nanderes\\par\r\n}",
         u"gnade",
         {"Gnade sei mit euch"}},
        {"RTF, escaped umlaut",
         "d.rtf",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n\\f0 Eins\\par\r\n{\\b Friede} und "
         "\\'c4rger\\par\r\n}",
         u"friede aerger",
         {"Friede und Ärger"}},
        {"HTML",
         "e.htm",
         "<p>Gnade und <b>Friede</b></p><p>Nichts</p><div>Friede allein</div>",
         u"FRIEDE",
         {"Gnade und Friede", "Friede allein"}},
        {"fortune",
         "f",
         "Eins\n%\nLiebe Gr\xC3\xBC\xC3\x9F"
         "e\nzwei\n%\nDrei\n",
         u"grusse zwei",
         {"Liebe Grüße\nzwei"}},
    };
    // Each case gets its own folder and its own cache, so no index carries over from an earlier
    // case.
    for (const KindCase& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        write(path, c.bytes);
        // The first search runs before the test builds any index for the file.
        VerseIndexStore indexes(dir.filePath(QStringLiteral("cache")));
        EXPECT_EQ(hitsIn(path, QString::fromUtf16(c.typed), indexes), c.hits) << c.name;
        // With the verse index stored, the verses come by its bounds: the same hits.
        const VerseKind kind = verseKindOf(path);
        if (kind == VerseKind::Rtf) indexes.openOrBuild(path, rtfIndexBuild());
        if (kind == VerseKind::Html) indexes.openOrBuild(path, htmlIndexBuild(path));
        if (kind == VerseKind::Fortune) indexes.openOrBuild(path, fortuneIndexBuild());
        EXPECT_EQ(hitsIn(path, QString::fromUtf16(c.typed), indexes), c.hits)
            << c.name << " (index)";
    }
}

// The hits of a search handed over as bytes are the hits' texts in UTF-8, whatever a
// line's encoding and the blanks and separators at its ends.
TEST(SearchFile, HitsAsBytesAreTheirTextsInUtf8) {
    // A text file whose lines differ in line end, encoding and the characters around the word, and
    // a fortune file of three verses separated by %.
    const struct {
        const char* file;
        QByteArray bytes;
    } files[] = {
        {"a.txt", "Gnade sei mit euch\r\n"
                  "  Gnade \t\n"
                  "\xC2\xA0Gnade und Gr\xC3\xBC\xC3\x9F"
                  "e\xC2\xA0\n"
                  "Gnade\xE2\x80\xA8"
                  "Friede\n"
                  "\xA0Gnade f\xFCr alle\xA0\n"
                  "Gnade f\xFCr \x80 alle\x85\n"
                  "\xEF\xBB\xBFGnade mit Marke\n"
                  "Gnade \xF0\x9F\x98\x80\n"
                  "Gna\xC2\xAD"
                  "de\n"
                  "nichts\n"},
        {"f", "Gnade eins\n%\nnichts\n%\n Gr\xC3\xBC\xC3\x9F"
              "e und Gnade \n"},
    };
    for (const auto& f : files) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(f.file));
        write(path, f.bytes);
        VerseIndexStore indexes(QString{});
        const search::Query query(u"gnade");
        QList<QPair<qint64, QByteArray>> asText;
        SearchHooks hooks;
        // First pass: only onHit is set, and each hit's text is turned into UTF-8 here.
        hooks.onHit = [&](const SearchHit& hit) {
            asText.append({hit.number, hit.text.toUtf8()});
            return true;
        };
        EXPECT_EQ(searchFile(path, verseKindOf(path), query, indexes, hooks), SearchEnd::Done);
        QList<QPair<qint64, QByteArray>> asBytes;
        // Second pass: onHitUtf8 is set as well. Its numbers and bytes must equal the first
        // pass's, so both routes must give the same verses.
        hooks.onHitUtf8 = [&](qint64 number, QByteArrayView text) {
            asBytes.append({number, text.toByteArray()});
            return true;
        };
        EXPECT_EQ(searchFile(path, verseKindOf(path), query, indexes, hooks), SearchEnd::Done);
        EXPECT_EQ(asBytes, asText) << f.file;
        // Nine hits in the text file, every line but the last "nichts"; two in the fortune file,
        // its first and third verse.
        EXPECT_EQ(asText.size(), QByteArrayView(f.file) == "f" ? 2 : 9) << f.file;
    }
}

// Hits past those listed are counted, their lines not decoded.
TEST(SearchFile, HitsOnlyCountedComeWithoutText) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z.txt"));
    // A hit's number is the byte offset of its line. "Gnade eins\n" is 11 bytes and "nichts\n" 7
    // more, which gives 18, and "GNADE zwei\r\n" 12 more, which gives 30.
    write(path, "Gnade eins\nnichts\nGNADE zwei\r\nGn\xC3\xA4"
                "de drei\n");
    VerseIndexStore indexes(QString{});
    QList<qint64> numbers;
    QStringList texts;
    SearchHooks hooks;
    hooks.onHit = [&](const SearchHit& hit) {
        numbers << hit.number;
        texts << hit.text;
        return true;
    };
    // Text is wanted only while no hit is recorded, so the first hit carries its text and the
    // other two an empty QString.
    hooks.textWanted = [&] { return numbers.isEmpty(); };
    EXPECT_EQ(searchFile(path, VerseKind::Text, search::Query(u"gnade"), indexes, hooks),
              SearchEnd::Done);
    EXPECT_EQ(numbers, (QList<qint64>{0, 18, 30}));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Gnade eins"), QString(), QString()}));
}

// Reads the peak resident memory in KiB from the Linux process status file; gives -1 where that
// file or its VmHWM line is missing.
qint64 peakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// A file many times larger than the pieces a search holds: every hit found, at the
// ends of pieces too, and the peak memory grows by far less than the file's size.
TEST(SearchFile, LargerThanWhatIsHeldInMemory) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.txt"));
    constexpr int Lines = 1'500'000; // about 83 MiB
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block;
        for (int i = 0; i < Lines; ++i) {
            if (i % 100'000 == 7)
                block += "Selig sind, die Frieden stiften: Gr\xC3\xBC\xC3\x9F"
                         "e Nr. " +
                         QByteArray::number(i) + "\n";
            else
                block += "Der Herr ist mein Hirte, mir wird nichts mangeln. " +
                         QByteArray::number(i) + "\r\n";
            // Written in blocks of about 1 MiB, so the test never holds the whole file and does
            // not raise the peak it measures afterwards.
            if (block.size() > (1 << 20)) {
                f.write(block);
                block.clear();
            }
        }
        f.write(block);
    }
    // Makes sure the file really exceeds 64 MiB; otherwise the memory bound below would prove
    // nothing.
    ASSERT_GT(QFileInfo(path).size(), 64LL << 20);
    VerseIndexStore indexes(QString{});
    // The peak only grows, so after minus before is how far this search pushed it.
    const qint64 before = peakResidentKiB();
    SearchEnd end{};
    const QStringList hits = hitsIn(path, QStringLiteral("GRUESSE frieden"), indexes, &end);
    const qint64 after = peakResidentKiB();
    EXPECT_EQ(end, SearchEnd::Done);
    ASSERT_EQ(hits.size(), Lines / 100'000);
    EXPECT_TRUE(hits.last().endsWith(QStringLiteral("Nr. 1400007")));
    ASSERT_GT(before, 0);
    // 32 MiB of growth at most, against a file of more than 64 MiB.
    EXPECT_LT(after - before, 32 * 1024) << "KiB more at the peak";
}

TEST(SearchFile, ThatVanishesDuringTheSearch) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("weg.txt"));
    write(path, "Gnade eins\nGnade zwei\n");
    QStringList hits;
    SearchHooks hooks;
    hooks.onHit = [&](const SearchHit& hit) {
        hits << hit.text;
        return true;
    };
    // Deletes the file on the first call but still answers true. The search must notice the loss
    // by itself, since it is never told to stop.
    hooks.stillWanted = [&](qint64) {
        QFile::remove(path);
        return true;
    };
    VerseIndexStore indexes(QString{});
    EXPECT_EQ(searchFile(path, VerseKind::Text, search::Query(u"gnade"), indexes, hooks),
              SearchEnd::Vanished);
    EXPECT_EQ(hits.size(), 2); // what was found stays
    // Searched again, the file is missing before the search starts, which ends as Unreadable
    // rather than Vanished.
    EXPECT_EQ(searchFile(path, VerseKind::Text, search::Query(u"gnade"), indexes, hooks),
              SearchEnd::Unreadable);
}

// sendEvent delivers the key press at once, before it returns, as if the user pressed Esc in the
// widget.
void pressEscape(QWidget& widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

// The first Esc stops a search that runs and leaves the dialog open; a second closes it.
TEST(SearchDialogKeys, EscStopsThenCloses) {
    SearchDialog dialog(nullptr);
    int slices = 0;
    SearchEnd end{};
    // The search runs inside onSearch, so startSearch returns only after it ends, and Esc is
    // pressed from within the search's own stillWanted.
    dialog.onSearch = [&](const QString& words) {
        dialog.setSearching(true);
        SearchHooks hooks;
        hooks.onHit = [](const SearchHit&) { return true; };
        // Returning false once the dialog reports cancelled is what makes the search end as
        // Stopped.
        hooks.stillWanted = [&](qint64) {
            // The user presses Esc during the third slice.
            if (++slices == 3) pressEscape(dialog);
            return !dialog.cancelled();
        };
        VerseList verses;
        for (int i = 0; i < 100; ++i)
            verses.append(QStringLiteral("Vers %1").arg(i));
        end = searchList(verses, VerseKind::Text, search::Query(words), hooks);
        dialog.setSearching(false);
    };
    dialog.show();
    dialog.setWords(QStringLiteral("vers"));
    dialog.startSearch();
    EXPECT_EQ(end, SearchEnd::Stopped);
    EXPECT_EQ(slices, 3);
    // The first Esc came while searching was true, so it only cancelled.
    EXPECT_TRUE(dialog.isVisible());
    pressEscape(dialog);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is created, so the dialog can be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
