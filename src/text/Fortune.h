#pragma once
// Fortune collections: the sayings of fortune's format, entries separated by lines that
// hold only "%", and strfile's index of them ("NAME.dat"). An entry is the bytes from
// the line after one separator up to the separator that ends it, its last line end
// included, as strfile counts them: empty entries are not entries, and the last entry
// needs no separator after it. CR LF line ends are taken as LF.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <optional>
#include <vector>

#include "text/VerseIndex.h"

namespace fortune {

// A file with no extension, or with ".fortune", ".fortunes" or ".u8" (any letter case).
bool isCollectionPath(const QString& path);

struct Span {
    qint64 start = 0;
    qint64 end = 0;
    bool operator==(const Span&) const = default;
};
// The entries of a whole collection in memory.
std::vector<Span> entrySpans(QByteArrayView bytes);
// The same from a device, read in pieces, for the verse index.
bool scanEntrySpans(QIODevice& file, const SpanSink& onSpan, const ScanProgress& stillWanted);

// The text of an entry as shown: UTF-8 when it is valid UTF-8, else Windows-1252; line
// ends as LF, without the last one.
QString entryText(QByteArrayView entry);

// strfile's index: a 24-byte big-endian header (version, count, longest, shortest,
// flags, the separator), then count + 1 offsets.
namespace strfile {
constexpr qsizetype HeaderSize = 24;
constexpr quint32 Random = 0x1;
constexpr quint32 Ordered = 0x2;
constexpr quint32 Rotated = 0x4;

struct Header {
    quint32 version = 0;
    quint32 count = 0;
    quint32 longest = 0;
    quint32 shortest = 0;
    quint32 flags = 0;
    char separator = '%';
};
// The header of an index of `indexSize` bytes; nothing when it is no index of
// version 1 or 2 or its size disagrees with its count.
std::optional<Header> readHeader(QByteArrayView bytes, qint64 indexSize);
// The offset at `bytes` (4 bytes, big-endian).
quint32 readOffset(QByteArrayView bytes);
// The entry that starts at `offset` of a collection of `fileSize` bytes, cut from
// `bytes` (the file's bytes from offset - 2 on, up to its end or at least the longest
// entry and a separator): nothing when the offset does not begin an entry there.
std::optional<QByteArray> entryAt(QByteArrayView bytes, qint64 offset, qint64 fileSize,
                                  const Header& header);
// The bytes an entry read needs from the file (from offset - 2).
qint64 readLength(const Header& header, qint64 offset, qint64 fileSize);
// Letters turned by 13 places, as the rotated flag asks.
QByteArray rot13(QByteArray bytes);
} // namespace strfile

} // namespace fortune
