#pragma once
// The verse index of a verse file: the byte range of each of its verses, in file order,
// so that one verse can be drawn from a file of any size with one seek and one read.
// It serves every kind of verse file: the lines of a text file, the paragraphs of an
// RTF file, the verses of an HTML file, the entries of a fortune collection.
//
// The stored form: a header that names the file it was made of (path, size, time of
// change and a hash of its first and last bytes) and ends with a checksum of itself,
// then one record of fixed size per verse. Each record carries a check of its own
// (over its position in the index, its range and the file's hash), so a draw that
// reads a single record still finds out when that record is damaged or belongs to
// another index. A file whose size is not exactly header + records is truncated.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

enum class VerseIndexKind : quint8 {
    TextLines = 1,
    RtfParagraphs = 2,
    HtmlVerses = 3,
    FortuneEntries = 4,
};

namespace VerseIndexFlag {
// Nearly every verse stands alone on a line of its own: a line drawn at random is a
// whole verse, as the file's layout promises.
constexpr quint16 OneVersePerLine = 1;
} // namespace VerseIndexFlag

// What identifies the file an index was made of, as it is now.
struct VerseFileKey {
    QByteArray path; // the absolute path, UTF-8
    qint64 size = 0;
    qint64 modified = 0; // milliseconds since the epoch
    quint64 headTail = 0;
    bool operator==(const VerseFileKey&) const = default;
};
// The key of the file at `path`; nothing when it is no readable file.
std::optional<VerseFileKey> verseFileKey(const QString& path);
// The same of the verse file `file`, open for reading from `path`: a draw reads the key
// and the verse through one handle. Leaves the file at an unknown position.
std::optional<VerseFileKey> verseFileKey(QFile& file, const QString& path);

// What the file system says of a file beyond its key: the file (inode) and the time of
// its last change of any kind (ctime, which no program can set back).
struct VerseFileStamp {
    quint64 inode = 0;
    qint64 changed = 0; // nanoseconds since the epoch; 0: none
    bool operator==(const VerseFileStamp&) const = default;
};
// The stamp of the open file, and its size and time of change as its key holds them;
// nothing when it is no regular file.
std::optional<VerseFileStamp> verseFileStamp(const QFile& file, qint64* size = nullptr,
                                             qint64* modified = nullptr);

struct VerseIndexHeader {
    VerseIndexKind kind = VerseIndexKind::TextLines;
    quint8 encoding = 0; // the kind's own encoding code (HTML: html::FileEncoding)
    quint16 flags = 0;
    VerseFileKey key;
    quint64 count = 0;
    // Bytes at the start of the file that every verse needs before its own (the header
    // of an RTF document: its font and colour tables); 0 for most kinds.
    qint64 prefix = 0;
    // The verse file's stamp when it was made, taken before its key was read the last
    // time; none (0) when the file had changed too shortly before to be sure that a
    // later change moves it. While the file's stamp and size and time are those, its
    // key is the one above, unread.
    VerseFileStamp stamp;
};

struct VerseEntry {
    qint64 start = 0;
    qint64 length = 0;
    qint64 end() const { return start + length; }
    bool operator==(const VerseEntry&) const = default;
};

namespace VerseIndexFormat {
constexpr qsizetype RecordSize = 16;
constexpr qsizetype FixedHeader = 80;
constexpr qsizetype MaxPath = 4096;
// Longer verses than this are not a verse but a file without verse breaks.
constexpr qint64 MaxLength = 0xFFFFFFFFLL;

// The stored header, checksum included; its size is headerSize(path length).
QByteArray encodeHeader(const VerseIndexHeader& header);
qsizetype headerSize(qsizetype pathLength);
// The header at the start of `bytes` (at least the whole header), checked; nothing
// when it is damaged, of another format or of a path longer than MaxPath.
// `size` receives the header's size.
std::optional<VerseIndexHeader> decodeHeader(QByteArrayView bytes, qsizetype* size = nullptr);

// The record of verse `number` (from 0) of a file whose key hash is `headTail`.
QByteArray encodeRecord(const VerseEntry& entry, quint64 number, quint64 headTail);
// The same into RecordSize bytes at `out`.
void encodeRecordInto(char* out, const VerseEntry& entry, quint64 number, quint64 headTail);
// Nothing when the record is damaged, of another place or file, or outside the file.
std::optional<VerseEntry> decodeRecord(QByteArrayView record, quint64 number,
                                       const VerseFileKey& key);
} // namespace VerseIndexFormat

// Scanning a file for its verses: `onSpan(start, end)` for each verse in file order
// (false stops), `stillWanted(bytesRead)` now and then (false cancels). Both scanners
// return false when stopped or cancelled.
using SpanSink = std::function<bool(qint64 start, qint64 end)>;
using ScanProgress = std::function<bool(qint64 bytesRead)>;

// The lines of a text file (CR LF, CR or LF end a line) that hold more than blanks;
// a UTF-8 byte-order mark is not part of the first line. Reads in pieces.
bool scanTextLineSpans(QIODevice& file, const SpanSink& onSpan, const ScanProgress& stillWanted);

// Watches the spans of a scan go by with the line ends of the file, to tell whether
// the file is laid out one verse per line. Fed the bytes in order (`addBytes`), and the
// spans in order, never ahead of the bytes fed.
class LineLayoutCheck {
  public:
    void addBytes(const char* data, qint64 size);
    void addSpan(qint64 start, qint64 end);
    bool oneVersePerLine() const;

  private:
    qint64 lineOf(qint64 offset); // offsets never go back between calls
    std::vector<qint64> m_ends;   // line ends at or after m_from, in order
    size_t m_next = 0;            // first of m_ends not yet passed
    qint64 m_fed = 0;
    qint64 m_linesPassed = 0;
    qint64 m_lastLine = -1; // the line the previous span ended on
    qint64 m_spans = 0;
    qint64 m_broken = 0; // spans over a line end or sharing their line
    bool m_overflow = false;
    bool m_crPending = false;
};
