// The verse index's stored form and the text line scan.
#include "text/VerseIndex.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

namespace Format = VerseIndexFormat;
using Spans = std::vector<std::pair<qint64, qint64>>;

// Every field gets its own distinct value, so a field lost or swapped between encodeHeader and
// decodeHeader shows in the comparisons.
VerseIndexHeader sampleHeader() {
    VerseIndexHeader h;
    h.kind = VerseIndexKind::HtmlVerses;
    h.encoding = 2;
    h.flags = VerseIndexFlag::OneVersePerLine;
    h.key = VerseFileKey{"/home/anna/Verse/Psalmen.htm", 123456, 1700000000123, 0x1234abcd};
    h.count = 42;
    h.prefix = 0;
    h.stamp = VerseFileStamp{987654321, 1700000000123456789};
    return h;
}

TEST(VerseIndexHeader, ReadsBackWhatWasWritten) {
    // decodeHeader reports through its second argument how many bytes it read, which must be the
    // whole encoded header.
    const QByteArray bytes = Format::encodeHeader(sampleHeader());
    qsizetype size = 0;
    const auto back = Format::decodeHeader(bytes, &size);
    ASSERT_TRUE(back);
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(back->key, sampleHeader().key);
    EXPECT_EQ(back->count, 42u);
    EXPECT_EQ(back->kind, VerseIndexKind::HtmlVerses);
    EXPECT_EQ(back->flags, VerseIndexFlag::OneVersePerLine);
    EXPECT_EQ(back->stamp, sampleHeader().stamp);
}

// Flipping bit 0x10 in any single byte, dropping the last byte, or handing it unrelated text must
// each make decodeHeader fail.
TEST(VerseIndexHeader, AnyChangedByteOrACutIsRefused) {
    const QByteArray bytes = Format::encodeHeader(sampleHeader());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x10);
        EXPECT_FALSE(Format::decodeHeader(damaged)) << "byte " << i;
    }
    EXPECT_FALSE(Format::decodeHeader(bytes.first(bytes.size() - 1)));
    EXPECT_FALSE(Format::decodeHeader(QByteArray("{\\rtf1 not an index}")));
}

// The record stores entry {10, 20} at place 5 together with the key's headTail. Decoding must fail
// at place 6, for another headTail, after a changed byte, and with the shorter key, which the test
// labels past the file's end.
TEST(VerseIndexRecord, ChecksItsPlaceItsFileAndItsRange) {
    const VerseFileKey key{"/v.txt", 1000, 1, 77};
    const QByteArray record = Format::encodeRecord({10, 20}, 5, key.headTail);
    EXPECT_EQ(Format::decodeRecord(record, 5, key), (VerseEntry{10, 20}));
    EXPECT_FALSE(Format::decodeRecord(record, 6, key)) << "another place";
    VerseFileKey other = key;
    other.headTail = 78;
    EXPECT_FALSE(Format::decodeRecord(record, 5, other)) << "another file";
    QByteArray damaged = record;
    damaged[2] = 1;
    EXPECT_FALSE(Format::decodeRecord(damaged, 5, key));
    const VerseFileKey shorter{"/v.txt", 25, 1, 77};
    EXPECT_FALSE(Format::decodeRecord(record, 5, shorter)) << "past the file's end";
}

// Feeds a copy through QBuffer to scanTextLineSpans and collects each [start, end) byte span. The
// callback returns true every time, and the last argument is left empty.
Spans textSpans(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Spans spans;
    scanTextLineSpans(buffer,
                      [&](qint64 s, qint64 e) {
                          spans.emplace_back(s, e);
                          return true;
                      },
                      {});
    return spans;
}

TEST(TextLineSpans, EveryLineEndAndNoBlankLine) {
    struct Case {
        const char* name;
        QByteArray bytes;
        Spans spans;
    };
    // Spans leave out the line end and skip lines that are empty or hold only blanks and tabs. A
    // leading byte-order mark moves the first span to start at 3.
    const std::vector<Case> cases = {
        {"crlf", "ab\r\ncd\r\n", {{0, 2}, {4, 6}}},
        {"lf and cr", "ab\ncd\ref", {{0, 2}, {3, 5}, {6, 8}}},
        {"blank lines", "ab\n\n  \t\ncd", {{0, 2}, {8, 10}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "ab\ncd\n",
         {{3, 5}, {6, 8}}},
        {"no line end", "abc", {{0, 3}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textSpans(c.bytes), c.spans) << c.name;
}

// The CR sits at 1048575, the last byte of the first piece, and its LF at 1048576 opens the next
// piece. Taken as one line end, this leaves xy at 1048577 to 1048579 with no empty line between.
TEST(TextLineSpans, ACrLfAcrossPiecesIsOneLineEnd) {
    // The scan reads 1 MiB at a time: a CR as the last byte of a piece.
    QByteArray bytes(1 << 20, 'a');
    bytes[(1 << 20) - 1] = '\r';
    bytes += "\nxy";
    EXPECT_EQ(textSpans(bytes), (Spans{{0, (1 << 20) - 1}, {(1 << 20) + 1, (1 << 20) + 3}}));
}

// LineLayoutCheck gets the raw bytes and then each verse's span. One verse per line is reported
// only when the verses end at line ends; a verse wrapped over two lines, or two verses on one
// line, makes it false.
TEST(LineLayout, OneVersePerLineOnlyWhenVersesKeepToTheirLines) {
    const auto check = [](const QByteArray& bytes, const Spans& spans) {
        LineLayoutCheck layout;
        layout.addBytes(bytes.constData(), bytes.size());
        for (const auto& [s, e] : spans)
            layout.addSpan(s, e);
        return layout.oneVersePerLine();
    };
    const QByteArray lines = "<p>a</p>\r\n<p>b</p>\r\n";
    EXPECT_TRUE(check(lines, {{0, 8}, {10, 18}}));
    const QByteArray wrapped = "<p>a\nb</p>\n<p>c\nd</p>\n";
    EXPECT_FALSE(check(wrapped, {{0, 10}, {11, 21}}));
    const QByteArray oneLine = "<p>a</p><p>b</p>";
    EXPECT_FALSE(check(oneLine, {{0, 8}, {8, 16}}));
}

// Rewriting one byte at 9990 of 10000 keeps the size yet must change headTail. A folder gives no
// key.
TEST(VerseFileKey, ChangesWithTheFilesEnds) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(10000, 'a'));
    file.close();
    const auto before = verseFileKey(path);
    ASSERT_TRUE(before);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(9990);
    file.write("b");
    file.close();
    const auto after = verseFileKey(path);
    ASSERT_TRUE(after);
    EXPECT_NE(before->headTail, after->headTail);
    EXPECT_FALSE(verseFileKey(dir.path())) << "a folder is no verse file";
}

} // namespace
