#include "text/LineReader.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include <vector>

namespace {

constexpr qsizetype Chunk = 64 * 1024; // the reader's read size

using Lines = std::vector<QByteArray>;

class LineReaderTest : public ::testing::Test {
  protected:
    QString write(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }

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
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"lone LF is part of the line", "a\nb\r\nc\n", {"a\nb", "c\n"}},
        {"LF alone", "\n", {"\n"}},
        {"LF CR is LF then a line end", "a\n\rb", {"a\n", "b"}},
        {"empty lines", "\r\r\n\r", {"", "", ""}},
        {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"only CR LF", "\r\n", {""}},
        {"8-bit bytes pass unchanged", "K\xe4se\r\x80\r\n", {"K\xe4se", "\x80"}},
        {"CR at the end of the first chunk, LF in the next",
         run('x', Chunk - 1) + "\r\nnext\r\n",
         {run('x', Chunk - 1), "next"}},
        {"CR at the end of the first chunk, no LF",
         run('x', Chunk - 1) + "\rnext",
         {run('x', Chunk - 1), "next"}},
        {"LF first in the second chunk after a line end",
         run('x', Chunk - 2) + "\r\n\nnext",
         {run('x', Chunk - 2), "\nnext"}},
        {"CR as the last byte of a chunk-sized file",
         run('x', Chunk - 1) + "\r",
         {run('x', Chunk - 1)}},
        {"line longer than a chunk",
         "a\r\n" + run('y', 3 * Chunk + 7) + "\r\nz",
         {"a", run('y', 3 * Chunk + 7), "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines lines = readAll(c.bytes);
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
        {"lone LF stays in the drawn line", "one\r\nt\nwo", 7, "\nwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawAt(c.bytes, c.position), c.drawn);
    }
}

TEST_F(LineReaderTest, DrawAcrossChunks) {
    // After the seek the reader's chunks start at the drawn byte: put the CR of a CR LF
    // on the last byte of that first chunk.
    const QByteArray head = "head\r\n";
    const qint64 position = head.size() + 1;
    const QByteArray boundary = head + run('x', Chunk - 1) + "\r\ntarget\r\nrest";
    EXPECT_EQ(drawAt(boundary, position), "target");

    const QByteArray longLine = head + run('x', 2 * Chunk + 3) + "\r\ntarget";
    EXPECT_EQ(drawAt(longLine, position + 10), "target");

    // The last line is longer than a chunk: its rest is drawn whole.
    const QByteArray longLast = head + run('z', Chunk + 100);
    EXPECT_EQ(drawAt(longLast, position + 50), run('z', Chunk + 50));
}

TEST_F(LineReaderTest, ForEachLineAgreesWithReadLine) {
    // Files of random bytes rich in line ends, some with long runs so that CR and
    // CR LF fall on and around chunk boundaries.
    quint32 state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fff;
    };
    const char alphabet[] = {'a', 'b', '\r', '\n', '\r', ' '};
    for (int n = 0; n < 12; ++n) {
        QByteArray bytes;
        const qsizetype size = n < 6 ? qsizetype(next() % 200) : Chunk * (n - 4) + n;
        while (bytes.size() < size) {
            if (next() % 50 == 0)
                bytes += run('x', next() % (Chunk / 2));
            else
                bytes += alphabet[next() % sizeof alphabet];
        }
        bytes.insert(qMin<qsizetype>(Chunk - 1, bytes.size()), "\r\n");
        SCOPED_TRACE(n);
        EXPECT_EQ(readAll(bytes), splitWithForEachLine(bytes));
    }
}

TEST(ForEachLine, StopsWhenAskedTo) {
    int calls = 0;
    EXPECT_FALSE(
        forEachLine(QByteArray("a\rb\rc"), [&](qsizetype, qsizetype) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}
