/*
 * Tests LineFile's line reading, seeking and random draws on files written to a temporary folder,
 * and forEachLine, which splits bytes already in memory and must give the same lines as readLine
 * on every input. randomBytePosition turns r into a byte number from 1; drawRandomLine and
 * drawVerse take the line after it, and quickTippRtf builds an RTF document around one drawn line.
 * The reader reads in growing blocks, so many cases put a CR, LF or CR LF on the last byte of a
 * read so that a line end is split between two reads.
 */
#include "text/LineReader.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include <vector>

namespace {

// Where the reader's reads end when one line search goes on from offset 0: the first
// read is FirstRead bytes, each further one twice the one before (up to LargestRead).
constexpr qsizetype readEdge(int reads) {
    // Summing readSize(0) up to readSize(reads - 1) gives the offset just past the last of those
    // reads; zero reads give 0.
    qsizetype edge = 0;
    for (int n = 0; n < reads; ++n)
        edge += LineFile::readSize(n);
    return edge;
}
constexpr qsizetype Edge1 = readEdge(1); // end of the first read
constexpr qsizetype Edge2 = readEdge(2); // end of the second read of one long line
// Pins the sizes the case names rely on: if readSize changed, the build fails here instead of the
// edge cases quietly missing the read edges.
static_assert(Edge1 == LineFile::FirstRead && Edge2 == 3 * LineFile::FirstRead);

using Lines = std::vector<QByteArray>;

class LineReaderTest : public ::testing::Test {
  protected:
    QString write(const QByteArray& bytes) {
        // The counter gives each write its own file, so a path handed out earlier in the same test
        // keeps its bytes.
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }

    // A readLine that fails before the end is reported and ends the loop, so a reader that never
    // reaches its end cannot keep the test running.
    Lines readAll(const QByteArray& bytes) {
        LineFile file;
        EXPECT_TRUE(file.open(write(bytes)));
        Lines lines;
        QByteArray line;
        while (!file.atEnd()) {
            if (!file.readLine(line)) {
                ADD_FAILURE() << "readLine failed before the end";
                break;
            }
            lines.push_back(line);
        }
        return lines;
    }

    // r for which the draw lands on `position`, away from any rounding edge.
    static float rFor(qint64 position, qint64 length) {
        // Taking half a byte off the position puts r times the length in the middle of a byte:
        // position 51 of 100 gives r 0.505 and 50.5, away from the whole numbers where float
        // rounding could tip it into the next byte.
        return static_cast<float>((static_cast<double>(position) - 0.5) / length);
    }

    QByteArray drawAt(const QByteArray& bytes, qint64 position) {
        LineFile file;
        EXPECT_TRUE(file.open(write(bytes)));
        const float r = rFor(position, bytes.size());
        EXPECT_EQ(randomBytePosition(bytes.size(), r), position);
        return drawRandomLine(file, r);
    }

    QTemporaryDir dir;
    int files = 0;
};

Lines splitWithForEachLine(const QByteArray& bytes) {
    Lines lines;
    // The callback gets each line's start and length in the buffer, with the line end left out;
    // returning true asks for the next line, so forEachLine runs to the end and returns true.
    EXPECT_TRUE(forEachLine(bytes, [&](qsizetype start, qsizetype length) {
        lines.push_back(bytes.mid(start, length));
        return true;
    }));
    return lines;
}

QByteArray run(char c, qsizetype n) {
    return QByteArray(n, c);
}

} // namespace

// CR, LF and CR LF each end one line, while LF CR is two line ends. A final line end adds no empty
// line, an empty file has no lines, and bytes above 0x7F pass unchanged. The cases built with
// run() put the CR or LF on the last byte of a read, so the reader must look into the next read to
// join CR LF or to start the next line.
TEST_F(LineReaderTest, LineEnds) {
    struct Case {
        const char* name;
        QByteArray bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"empty file has no lines", "", {}},
        {"CR", "a\rb\rc\r", {"a", "b", "c"}},
        {"CR LF is one line end", "a\r\nb\r\n", {"a", "b"}},
        {"LF",
         "Erster Vers\nZweiter Vers\nDritter Vers\n",
         {"Erster Vers", "Zweiter Vers", "Dritter Vers"}},
        {"LF without a final line end", "a\nb", {"a", "b"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"mixed line ends", "a\nb\r\nc\rd\n", {"a", "b", "c", "d"}},
        {"LF alone", "\n", {""}},
        {"empty lines with LF", "\n\na\n\n", {"", "", "a", ""}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"empty lines", "\r\r\n\r", {"", "", ""}},
        {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"CR LF LF", "a\r\n\nb", {"a", "", "b"}},
        {"only CR LF", "\r\n", {""}},
        {"8-bit bytes pass unchanged", "K\xe4se\r\x80\r\n", {"K\xe4se", "\x80"}},
        {"CR at the end of the first read, LF first in the next",
         run('x', Edge1 - 1) + "\r\nnext\r\n",
         {run('x', Edge1 - 1), "next"}},
        {"CR at the end of the first read, no LF",
         run('x', Edge1 - 1) + "\rnext",
         {run('x', Edge1 - 1), "next"}},
        {"LF at the end of the first read",
         run('x', Edge1 - 1) + "\nnext",
         {run('x', Edge1 - 1), "next"}},
        {"LF first in the second read after a line end",
         run('x', Edge1 - 2) + "\r\n\nnext",
         {run('x', Edge1 - 2), "", "next"}},
        {"CR at the end of the second read of a long line, LF first in the third",
         run('x', Edge2 - 1) + "\r\nnext",
         {run('x', Edge2 - 1), "next"}},
        {"LF at the end of the second read of a long line",
         run('x', Edge2 - 1) + "\nnext",
         {run('x', Edge2 - 1), "next"}},
        {"CR as the last byte of a file one read long",
         run('x', Edge1 - 1) + "\r",
         {run('x', Edge1 - 1)}},
        {"short lines up to a read's end: CR LF split across the next read",
         "ab\r\n" + run('x', Edge1 - 5) + "\r\nz",
         {"ab", run('x', Edge1 - 5), "z"}},
        {"line longer than the largest read",
         "a\r\n" + run('y', 3 * LineFile::LargestRead + 7) + "\r\nz",
         {"a", run('y', 3 * LineFile::LargestRead + 7), "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines lines = readAll(c.bytes);
        // The sizes are asserted first so the loop never indexes past the shorter list.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], c.lines[i]) << "line " << i;
        EXPECT_EQ(splitWithForEachLine(c.bytes), c.lines);
    }
}

TEST_F(LineReaderTest, ReadingPastTheEndLeavesTheLine) {
    LineFile file;
    ASSERT_TRUE(file.open(write("only\r\n")));
    QByteArray line;
    ASSERT_TRUE(file.readLine(line));
    EXPECT_TRUE(file.atEnd());
    EXPECT_FALSE(file.readLine(line));
    EXPECT_EQ(line, "only");
}

TEST_F(LineReaderTest, OpenRefusesFoldersAndMissingFiles) {
    LineFile file;
    EXPECT_FALSE(file.open(dir.path()));
    EXPECT_FALSE(file.open(dir.filePath(QStringLiteral("fehlt.txt"))));
    EXPECT_FALSE(file.isOpen());
    ASSERT_TRUE(file.open(write("")));
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(file.length(), 0);
}

// Seek positions are byte numbers from 1: in "abc\r\ndef" byte 2 is 'b', and byte 8 is the last
// 'f', after which the file is at its end; 0 is refused.
TEST_F(LineReaderTest, SeekCountsFromOne) {
    LineFile file;
    ASSERT_TRUE(file.open(write("abc\r\ndef")));
    EXPECT_FALSE(file.seek(0));
    QByteArray line;
    ASSERT_TRUE(file.seek(2));
    ASSERT_TRUE(file.readLine(line));
    EXPECT_EQ(line, "bc");
    ASSERT_TRUE(file.seek(8));
    ASSERT_TRUE(file.readLine(line));
    EXPECT_EQ(line, "f");
    EXPECT_TRUE(file.atEnd());
}

// The cases follow 1 plus r·length rounded down, and a length of 0 still gives 1. The largest
// float below one is 1 − 2⁻²⁴, so for 3,000,000,000 bytes r·length is about 2,999,999,821.2, and
// no float r reaches the last 178 positions.
TEST(RandomBytePosition, CoversOneToLength) {
    const float belowOne = std::nextafter(1.0f, 0.0f);
    struct Case {
        qint64 length;
        float r;
        qint64 position;
    };
    const Case cases[] = {
        {100, 0.0f, 1},
        {100, 0.5f, 51},
        {100, belowOne, 100},
        {1, belowOne, 1},
        {0, 0.7f, 1},
        {3'000'000'000, 0.5f, 1'500'000'001},
        {3'000'000'000, belowOne, 2'999'999'822},
    };
    for (const Case& c : cases)
        EXPECT_EQ(randomBytePosition(c.length, c.r), c.position)
            << "length " << c.length << ", r " << c.r;
}

// The draw seeks to the position, drops the rest of the line it lands in and returns the next
// line. The last line has no next line, so the rest of it from the position comes back instead.
// Landing on the CR at 6 drops an empty rest and still gives "second". An r of 0 lands on byte 1,
// so in a file of several lines the first line never comes back.
TEST_F(LineReaderTest, DrawTakesTheLineAfterThePosition) {
    // Bytes 1-5 "first", 6-7 CR LF, 8-13 "second", 14-15, 16-25 "third line", 26-27,
    // 28-32 "last!".
    const QByteArray file = "first\r\nsecond\r\nthird line\r\nlast!";
    struct Case {
        qint64 position;
        QByteArray drawn;
    };
    const Case cases[] = {
        {1, "second"},                    // the first line is never drawn
        {5, "second"},     {6, "second"}, // on the CR: the discarded rest is empty
        {8, "third line"}, {14, "third line"},
        {16, "last!"},     {28, "last!"}, // inside the last line: the rest of it
        {30, "st!"},       {32, "!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawAt(file, c.position), c.drawn) << c.position;

    LineFile f;
    ASSERT_TRUE(f.open(write(file)));
    EXPECT_EQ(drawRandomLine(f, 0.0f), "second");
}

// A single line comes back from the position on, whole from byte 1. Landing on the CR or LF that
// ends the last line gives an empty string. Position 7 in "one\r\nt\nwo" is the LF that ends "t",
// so "wo" follows.
TEST_F(LineReaderTest, DrawInTheLastLine) {
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 position;
        QByteArray drawn;
    };
    const Case cases[] = {
        {"one line, first byte", "only", 1, "only"},
        {"one line, inside", "only", 3, "ly"},
        {"one line with CR LF", "only\r\n", 2, "nly"},
        {"on the CR ending the last line", "one\r\ntwo\r", 9, ""},
        {"on the CR of a final CR LF", "one\r\ntwo\r\n", 9, ""},
        {"on a lone LF: the next line", "one\r\nt\nwo", 7, "wo"},
        {"inside the last line of LF lines", "one\ntwo\nthree\n", 11, "ree"},
        {"on the LF ending the last line", "one\ntwo\n", 8, ""},
        {"LF file, first line", "Erster Vers\nZweiter Vers\nDritter Vers\n", 3, "Zweiter Vers"},
        {"CR-only file", "one\rtwo\rthree", 2, "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawAt(c.bytes, c.position), c.drawn);
    }
}

TEST_F(LineReaderTest, DrawAcrossReads) {
    // After the seek the reader's reads start at the drawn byte: put the line end on
    // the last byte of the first read, and on the last byte of a long line's second.
    const QByteArray head = "head\r\n";
    // Position 7 is the first 'x', right after "head" and its CR LF, so the Edge1 − 1 x's fill the
    // first read but its last byte, and the line end's first byte is that last byte.
    const qint64 position = head.size() + 1;
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        SCOPED_TRACE(end.toStdString() == "\n" ? "LF" : end.size() == 2 ? "CR LF" : "CR");
        const QByteArray boundary = head + run('x', Edge1 - 1) + end + "target" + end + "rest";
        EXPECT_EQ(drawAt(boundary, position), "target");

        const QByteArray longLine = head + run('x', Edge2 - 1) + end + "target";
        EXPECT_EQ(drawAt(longLine, position), "target");
    }

    // The last line is longer than several reads: its rest is drawn whole.
    const QByteArray longLast = head + run('z', Edge2 + 100);
    // Position 57 is 50 bytes into the Edge2 + 100 z's, so the rest drawn is Edge2 + 50 bytes long
    // and needs a third read.
    EXPECT_EQ(drawAt(longLast, position + 50), run('z', Edge2 + 50));
}

TEST_F(LineReaderTest, ForEachLineAgreesWithReadLine) {
    // Files of random bytes rich in line ends, some with long runs so that CR, LF and
    // CR LF fall on and around the edges of the reader's reads.
    quint32 state = 12345;
    // A linear congruential generator with a fixed seed, keeping bits 16 to 30, makes every run
    // build the same files, so a failure can be repeated.
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fff;
    };
    const char alphabet[] = {'a', 'b', '\r', '\n', '\r', ' '};
    for (int n = 0; n < 12; ++n) {
        QByteArray bytes;
        // The first six files are under 200 bytes and the others grow from 2·Edge2 + 6 bytes.
        // About one step in 50 adds a run of up to Edge2 − 1 x's, which pushes later line ends
        // across read edges.
        const qsizetype size = n < 6 ? qsizetype(next() % 200) : Edge2 * (n - 4) + n;
        while (bytes.size() < size) {
            if (next() % 50 == 0)
                bytes += run('x', next() % Edge2);
            else
                bytes += alphabet[next() % sizeof alphabet];
        }
        // The CR lands at index Edge1 − 1, the last byte of the first read from offset 0, and its
        // LF on the first byte of the next read; qMin appends the pair at the end of a shorter
        // file.
        bytes.insert(qMin<qsizetype>(Edge1 - 1, bytes.size()), "\r\n");
        bytes.insert(qMin<qsizetype>(Edge2 - 1, bytes.size()), "\r\n");
        SCOPED_TRACE(n);
        EXPECT_EQ(readAll(bytes), splitWithForEachLine(bytes));
    }
}

TEST(ForEachLine, StopsWhenAskedTo) {
    int calls = 0;
    EXPECT_FALSE(
        forEachLine(QByteArray("a\nb\rc"), [&](qsizetype, qsizetype) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

namespace {
QString drawnVerse(const QString& path, qint64 position, qint64 length) {
    const float r = static_cast<float>((static_cast<double>(position) - 0.5) / length);
    EXPECT_EQ(randomBytePosition(length, r), position);
    return drawVerse(path, r).line;
}
} // namespace

// Landing inside a UTF-8 character skips to the next whole one: byte 11, the second of "ü", gives
// "ße", and byte 8, the last of the euro sign, gives "!". Landing in the byte-order mark gives the
// whole line after it. In a file that is not valid UTF-8 the drawn line is read as Windows-1252,
// also when the file starts with UTF-8. A line beginning with 0x84, a byte that could continue a
// UTF-8 character, is kept whole, both when it is drawn as the next line and when the draw lands
// on it.
TEST_F(LineReaderTest, DrawnVerseIsDecodedByTheFileEncoding) {
    const QByteArray bom = "\xEF\xBB\xBF";
    // "Titel\r\nGrüße": bytes 1-5 "Titel", 6-7 CR LF, 8 "G", 9 "r", 10-11 "ü".
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 position;
        QString drawn;
    };
    const Case cases[] = {
        {"inside an umlaut of the last line",
         "Titel\r\nGr\xC3\xBC\xC3\x9F"
         "e",
         11, QStringLiteral("ße")},
        {"inside the byte-order mark",
         bom + "Gr\xC3\xBC\xC3\x9F"
               "e",
         2, QStringLiteral("Grüße")},
        {"on the byte-order mark",
         bom + "Gr\xC3\xBC\xC3\x9F"
               "e",
         1, QStringLiteral("Grüße")},
        {"inside the euro sign", "a\r\n5 \xE2\x82\xAC!", 8, QStringLiteral("!")},
        {"Windows-1252 stays Windows-1252", "Titel\r\nK\xE4se \x80", 9, QStringLiteral("äse €")},
        {"Windows-1252 line after a UTF-8 start",
         "Gr\xC3\xBC\xC3\x9F"
         "e\r\nK\xE4se\r\n",
         2, QStringLiteral("Käse")},
        {"a whole line starting with a byte that would continue UTF-8", "a\r\nb\r\n\x84Hallo", 4,
         QStringLiteral("„Hallo")},
        {"Windows-1252 rest that begins with \x84", "a\r\n\x84Hallo", 4, QStringLiteral("„Hallo")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawnVerse(write(c.bytes), c.position, c.bytes.size()), c.drawn);
    }
}

TEST_F(LineReaderTest, DrawAtEveryByteOfAUtf8FileGivesWholeCharacters) {
    // Umlauts, ß, the euro sign (3 bytes) and an emoji (4 bytes), with every kind of
    // line end; every drawn verse must be a line or the end of one, never a piece of a
    // character.
    const QString text = QStringLiteral(
        "Titel\r\nGrüße aus Köln\nPreis: 5 €\r\nLachen 😀 ist gut\rÄrger über Öl\n€😀ü");
    const QStringList lines = QString(text)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                  .split(QLatin1Char('\n'));
    for (const bool withBom : {false, true}) {
        SCOPED_TRACE(withBom ? "with byte-order mark" : "without byte-order mark");
        const QByteArray bytes =
            (withBom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
        const QString path = write(bytes);
        for (qint64 position = 1; position <= bytes.size(); ++position) {
            const QString drawn = drawnVerse(path, position, bytes.size());
            SCOPED_TRACE(position);
            EXPECT_FALSE(drawn.contains(QChar::ReplacementCharacter)) << drawn.toStdString();
            const bool suffix = std::any_of(lines.begin(), lines.end(),
                                            [&](const QString& l) { return l.endsWith(drawn); });
            EXPECT_TRUE(suffix) << drawn.toStdString();
        }
    }
}

TEST_F(LineReaderTest, QuickTippRtfTakesTheHeaderAndOneDrawnLine) {
    // The same RTF verse file with each kind of line end: the header ends with the
    // first line holding "\par", the draw lands in the first verse line and takes the
    // next one; the document is rebuilt with CR LF whatever the file had.
    const QByteArrayList lines = {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}", "\\pard\\f0 Kopf\\par",
                                  "Erster\\par", "Zweiter\\par", "}"};
    const QByteArray expected =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n\\pard\\f0 Kopf\\par\r\nZweiter\\par\r\n}";
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        SCOPED_TRACE(end.size() == 2 ? "CR LF" : end == "\n" ? "LF" : "CR");
        const QByteArray bytes = lines.join(end) + end;
        const qint64 firstVerse = bytes.indexOf("Erster") + 1;
        LineFile file;
        ASSERT_TRUE(file.open(write(bytes)));
        int asked = 0;
        const auto document = quickTippRtf(file, [&] {
            ++asked;
            // r lands two bytes past the E of "Erster", since firstVerse counts from 1 like the
            // draw's positions, so that line is dropped and "Zweiter\par" is taken.
            return static_cast<float>((static_cast<double>(firstVerse) + 1.5) / bytes.size());
        });
        ASSERT_TRUE(document.has_value());
        EXPECT_EQ(*document, expected);
        EXPECT_EQ(asked, 1);
    }

    LineFile file;
    ASSERT_TRUE(file.open(write("{\\rtf1 kein Absatz\n}\n")));
    bool asked = false;
    // Without a line holding \par there is no header, so no document is built and r is never asked
    // for.
    EXPECT_FALSE(quickTippRtf(file, [&] { return asked = true, 0.0f; }).has_value());
    EXPECT_FALSE(asked);
}
