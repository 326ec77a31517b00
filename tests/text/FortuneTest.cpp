// Fortune collections: the entry split and strfile's index, on bytes.
#include "text/Fortune.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using fortune::Span;

// Turns each span, a start and an end offset into the bytes, into its slice of the input.
std::vector<QByteArray> entries(const QByteArray& bytes) {
    std::vector<QByteArray> out;
    for (const Span& s : fortune::entrySpans(bytes))
        out.push_back(bytes.mid(s.start, s.end - s.start));
    return out;
}

struct SplitCase {
    const char* name;
    QByteArray bytes;
    std::vector<QByteArray> expected;
};

// A separator is a line that holds only '%', with an optional CR before the line end. Lines such
// as "%%" or "% " stay inside the entry. Empty entries give no span, and the separator line is
// never part of an entry.
TEST(FortuneSplit, EntriesAsStrfileCountsThem) {
    const SplitCase cases[] = {
        {"plain", "Eins\n%\nZwei\nzwei\n%\n", {"Eins\n", "Zwei\nzwei\n"}},
        {"no final separator", "Eins\n%\nZwei", {"Eins\n", "Zwei"}},
        {"last separator without line end", "Eins\n%\nZwei\n%", {"Eins\n", "Zwei\n"}},
        {"CR LF", "Eins\r\n%\r\nZwei\r\n%\r\n", {"Eins\r\n", "Zwei\r\n"}},
        {"empty entries are none", "%\n%\nEins\n%\n%\n", {"Eins\n"}},
        {"empty collection", "", {}},
        {"only separators", "%\n%\n", {}},
        {"one entry", "\tAllein\n\t\t-- Sprichwort\n", {"\tAllein\n\t\t-- Sprichwort\n"}},
        {"percent inside a line", "100 %\n%%\n% \n%\nx\n", {"100 %\n%%\n% \n", "x\n"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(entries(c.bytes), c.expected) << c.name;
}

TEST(FortuneSplit, PiecesGiveTheSameSpansAsTheWhole) {
    QByteArray bytes;
    // Mixes LF and CR LF line ends, in both the entries and the separators.
    for (int i = 0; i < 3000; ++i)
        bytes +=
            "Spruch " + QByteArray::number(i) + (i % 7 ? "\n" : "\r\n") + (i % 5 ? "%\n" : "%\r\n");
    bytes += "Letzter ohne Trenner";
    std::vector<Span> streamed;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // The span callback returns true to keep scanning, and the second callback, given a position,
    // also returns true.
    EXPECT_TRUE(fortune::scanEntrySpans(
        device,
        [&](qint64 s, qint64 e) {
            streamed.push_back({s, e});
            return true;
        },
        [](qint64) { return true; }));
    EXPECT_EQ(streamed, fortune::entrySpans(bytes));
    // That is 3000 separated entries plus the unterminated last one.
    EXPECT_EQ(streamed.size(), 3001u);
}

TEST(FortuneText, LineBreaksKeptUtf8ElseWindows1252) {
    // CR LF becomes LF and the final line break is dropped. The text is read as UTF-8 when valid,
    // otherwise as Windows-1252.
    EXPECT_EQ(fortune::entryText("Zeile\r\n\t\t-- Sprichwort\r\n"),
              QStringLiteral("Zeile\n\t\t-- Sprichwort"));
    EXPECT_EQ(fortune::entryText("Gr\xc3\xbc\xc3\x9f"), QStringLiteral("Grüß"));
    EXPECT_EQ(fortune::entryText("Gr\xfc\xdf \x80"), QStringLiteral("Grüß €"));
}

QByteArray strfileIndex(quint32 count, quint32 longest, quint32 flags,
                        const std::vector<quint32>& offsets, int version = 2) {
    // Writes big-endian 32-bit words at offsets 0, 4, 8, 12 and 16, followed by the delimiter byte
    // at 20. One big-endian offset per entry boundary follows, which is count plus one of them.
    QByteArray bytes(24, '\0');
    qToBigEndian<quint32>(version, bytes.data());
    qToBigEndian<quint32>(count, bytes.data() + 4);
    qToBigEndian<quint32>(longest, bytes.data() + 8);
    qToBigEndian<quint32>(1, bytes.data() + 12);
    qToBigEndian<quint32>(flags, bytes.data() + 16);
    bytes[20] = '%';
    for (quint32 o : offsets) {
        char b[4];
        qToBigEndian<quint32>(o, b);
        bytes.append(b, 4);
    }
    return bytes;
}

TEST(Strfile, HeaderRefusedWhenItDoesNotFit) {
    // The expected size is 24 plus 3 times 4, which is 36. Passing 40 makes the count disagree
    // with the size.
    const QByteArray good = strfileIndex(2, 10, 0, {0, 6, 12});
    ASSERT_TRUE(fortune::strfile::readHeader(good, good.size()));
    EXPECT_EQ(fortune::strfile::readHeader(good, good.size())->count, 2u);
    EXPECT_FALSE(fortune::strfile::readHeader(good, good.size() + 4)) << "count disagrees";
    EXPECT_FALSE(fortune::strfile::readHeader(good.left(20), 20)) << "cut";
    const QByteArray v3 = strfileIndex(2, 10, 0, {0, 6, 12}, 3);
    EXPECT_FALSE(fortune::strfile::readHeader(v3, v3.size())) << "version";
    const QByteArray none = strfileIndex(0, 10, 0, {0});
    EXPECT_FALSE(fortune::strfile::readHeader(none, none.size())) << "no entries";
}

TEST(Strfile, EntryOnlyWhereAnEntryBegins) {
    const QByteArray file = "Eins\n%\nZwei\nzwei\n%\nDrei";
    // Here the size is 24 plus 4 times 4, which is 40. The offsets 0, 7, 19 and 23 match the file,
    // and 23 is its end.
    const auto header = *fortune::strfile::readHeader(strfileIndex(3, 12, 0, {0, 7, 19, 23}), 40);
    const auto at = [&](qint64 offset) {
        // Reads from up to four bytes before the offset, clamped at zero, so entryAt also gets the
        // bytes that precede the entry.
        const qint64 from = std::max<qint64>(0, offset - 4);
        const qint64 length = fortune::strfile::readLength(header, offset, file.size());
        return fortune::strfile::entryAt(file.mid(from, length), offset, file.size(), header);
    };
    EXPECT_EQ(at(0), QByteArray("Eins\n"));
    EXPECT_EQ(at(7), QByteArray("Zwei\nzwei\n"));
    EXPECT_EQ(at(19), QByteArray("Drei"));
    EXPECT_FALSE(at(8)) << "inside an entry";
    EXPECT_FALSE(at(5)) << "on a separator";
    EXPECT_FALSE(at(23)) << "at the end";
    EXPECT_FALSE(at(400)) << "past the end";
}

TEST(Strfile, EntryLongerThanTheIndexSaysIsRefused) {
    const QByteArray file = "Eins\n%\nEin sehr langer Spruch\n%\n";
    // The entry at offset 7 is far longer than the 5 bytes the header allows, so it is refused.
    const auto header = *fortune::strfile::readHeader(strfileIndex(2, 5, 0, {0, 7, 32}), 36);
    const qint64 length = fortune::strfile::readLength(header, 7, file.size());
    EXPECT_FALSE(fortune::strfile::entryAt(file.mid(3, length), 7, file.size(), header));
}

TEST(Strfile, Rot13) {
    // Only ASCII letters rotate, while punctuation and non-ASCII bytes pass through unchanged.
    EXPECT_EQ(fortune::strfile::rot13("Hallo, Welt! \xc3\xbc"),
              QByteArray("Unyyb, Jryg! \xc3\xbc"));
}

} // namespace
