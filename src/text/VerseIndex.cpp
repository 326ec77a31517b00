/*
 * Identifies verse files and writes and checks their verse index. A key joins the absolute path,
 * the size and modification time read through the open handle, and a hash of up to 4 KiB at each
 * end of the file; a stamp adds the inode and ctime from fstat. The header and the 16-byte records
 * are little-endian, the header closed by an FNV-1a sum and each record by a check tied to its
 * number and the key's hash. LineLayoutCheck must be fed each span's bytes before the span itself.
 */
#include "text/VerseIndex.h"
#include "text/Hash.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr char Magic[8] = {'T', 'a', 'v', 'V', 'I', 'd', 'x', '1'};
constexpr quint32 Version = 2;
// How much of the file's start and end its key's hash covers: a change that keeps the
// size and the time (a copy over it with the time kept) most often touches one of them.
constexpr qint64 HashedEnds = 4096;

using hashing::fnv1a;
using hashing::mix64;

// r must lie in 1..63, as it does in every call here; 0 would shift by 64, which C++ leaves
// undefined.
quint64 rotl(quint64 x, int r) {
    return (x << r) | (x >> (64 - r));
}

// A 64-bit hash of the file's ends and its size, eight bytes at a step in four
// independent lanes: a draw hashes 8 KiB, and a byte-wise hash of that costs more than
// the rest of the draw.
quint64 endsHash(QByteArrayView bytes, qint64 fileSize) {
    constexpr quint64 P1 = 0x9e3779b185ebca87ULL, P2 = 0xc2b2ae3d27d4eb4fULL;
    const auto round = [](quint64 lane, quint64 word) { return rotl(lane + word * P2, 31) * P1; };
    quint64 lanes[4] = {P1 + P2, P2, 0, 0 - P1};
    const char* d = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Example: a 5000-byte file hashes 4096 + 904 bytes, which is 156 blocks of 32, one 8-byte
    // word and no single bytes.
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k)
            lanes[k] = round(lanes[k], qFromLittleEndian<quint64>(d + i + 8 * k));
    quint64 h = rotl(lanes[0], 1) + rotl(lanes[1], 7) + rotl(lanes[2], 12) + rotl(lanes[3], 18);
    for (; i + 8 <= n; i += 8)
        h = rotl(h ^ round(0, qFromLittleEndian<quint64>(d + i)), 27) * P1 + P2;
    for (; i < n; ++i)
        h = rotl(h ^ (static_cast<unsigned char>(d[i]) * P1), 11) * P2;
    // The size and the hashed length go in last, so files with equal ends but different sizes
    // still hash differently.
    h ^= static_cast<quint64>(fileSize) * P2 + static_cast<quint64>(n);
    return mix64(h);
}

quint32 recordCheck(qint64 start, qint64 length, quint64 number, quint64 headTail) {
    // Two rounds of mixing: the build writes a record for every line of the file.
    const quint64 range =
        static_cast<quint64>(start) + static_cast<quint64>(length) * 0x9e3779b97f4a7c15ULL;
    // Scaling the length keeps start 10, length 5 apart from start 5, length 10; number and
    // headTail make a record taken from another slot or from another file's index fail.
    const quint64 m = mix64(range ^ mix64(number ^ headTail));
    return static_cast<quint32>(m ^ (m >> 32));
}

// The first line end (CR or LF) in [from, to), or `to`: one pass over the line, sixteen
// bytes at a step where the processor has them.
const char* lineEndIn(const char* from, const char* to) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; to - from >= 16; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // Bit k of hits is set when byte k is CR or LF, so the lowest set bit marks the first line
        // end; fewer than 16 remaining bytes go to the loop below.
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (hits) return from + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    while (from < to && *from != '\r' && *from != '\n')
        ++from;
    return from;
}

template <typename T> void put(char* at, T value) {
    qToLittleEndian(value, at);
}
template <typename T> T get(const char* at) {
    return qFromLittleEndian<T>(at);
}

// Rounds up to a multiple of 8: 13 gives 16, and 16 stays 16.
qsizetype padded(qsizetype n) {
    return (n + 7) & ~qsizetype(7);
}

} // namespace

std::optional<VerseFileKey> verseFileKey(QFile& file, const QString& path) {
    if (!file.isOpen() || !file.isReadable()) return std::nullopt;
    const QFileInfo info(path);
    VerseFileKey key;
    key.path = info.absoluteFilePath().toUtf8();
    // The open file's own status: the key is of the very file that is read.
    key.size = file.size();
    key.modified = file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
    // Example: 5000 bytes hash 4096 + 904; 10000 bytes hash 4096 + 4096 and leave the middle 1808
    // out; 3000 bytes hash the head alone.
    const qint64 headSize = std::min(key.size, HashedEnds);
    const qint64 tailSize = std::min(key.size - headSize, HashedEnds);
    char ends[2 * HashedEnds];
    if (!file.seek(0) || file.read(ends, headSize) != headSize) return std::nullopt;
    if (tailSize > 0 &&
        (!file.seek(key.size - tailSize) || file.read(ends + headSize, tailSize) != tailSize))
        return std::nullopt;
    key.headTail = endsHash(QByteArrayView(ends, headSize + tailSize), key.size);
    return key;
}

std::optional<VerseFileStamp> verseFileStamp(const QFile& file, qint64* size, qint64* modified) {
    // fstat asks the open handle, so the file described is the one that was opened, even if its
    // path has been replaced since.
    struct stat st {};
    if (file.handle() < 0 || ::fstat(file.handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    if (size) *size = static_cast<qint64>(st.st_size);
    if (modified)
        *modified = static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    VerseFileStamp stamp;
    stamp.inode = static_cast<quint64>(st.st_ino);
    stamp.changed = static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

std::optional<VerseFileKey> verseFileKey(const QString& path) {
    QFile file(path);
    // A folder opens too, but is no verse file.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    return verseFileKey(file, path);
}

namespace VerseIndexFormat {

qsizetype headerSize(qsizetype pathLength) {
    // Fixed part, then the path padded to 8, then the 8-byte checksum: a 13-byte path gives 80 +
    // 16 + 8 = 104.
    return FixedHeader + padded(pathLength) + 8;
}

QByteArray encodeHeader(const VerseIndexHeader& h) {
    const qsizetype pathLength = std::min<qsizetype>(h.key.path.size(), MaxPath);
    // The buffer is zero-filled, so the path padding and bytes 60..63, which decodeHeader requires
    // to be zero, need no writes.
    QByteArray bytes(headerSize(pathLength), '\0');
    char* d = bytes.data();
    std::memcpy(d, Magic, 8);
    put<quint32>(d + 8, Version);
    d[12] = static_cast<char>(h.kind);
    d[13] = static_cast<char>(h.encoding);
    put<quint16>(d + 14, h.flags);
    put<qint64>(d + 16, h.key.size);
    put<qint64>(d + 24, h.key.modified);
    put<quint64>(d + 32, h.key.headTail);
    put<quint64>(d + 40, h.count);
    put<qint64>(d + 48, h.prefix);
    put<quint32>(d + 56, static_cast<quint32>(pathLength));
    put<quint64>(d + 64, h.stamp.inode);
    put<qint64>(d + 72, h.stamp.changed);
    std::memcpy(d + FixedHeader, h.key.path.constData(), static_cast<size_t>(pathLength));
    const qsizetype sum = bytes.size() - 8;
    put<quint64>(d + sum, fnv1a(QByteArrayView(d, sum)));
    return bytes;
}

std::optional<VerseIndexHeader> decodeHeader(QByteArrayView bytes, qsizetype* size) {
    // Each test guards the next read: the fixed part must be present, then the path length
    // bounded, then the whole header present, and only then is its checksum read.
    if (bytes.size() < FixedHeader) return std::nullopt;
    const char* d = bytes.data();
    if (std::memcmp(d, Magic, 8) != 0 || get<quint32>(d + 8) != Version) return std::nullopt;
    const quint32 pathLength = get<quint32>(d + 56);
    if (pathLength > MaxPath || get<quint32>(d + 60) != 0) return std::nullopt;
    const qsizetype total = headerSize(pathLength);
    if (bytes.size() < total) return std::nullopt;
    if (get<quint64>(d + total - 8) != fnv1a(QByteArrayView(d, total - 8))) return std::nullopt;
    VerseIndexHeader h;
    h.kind = static_cast<VerseIndexKind>(static_cast<quint8>(d[12]));
    h.encoding = static_cast<quint8>(d[13]);
    h.flags = get<quint16>(d + 14);
    h.key.size = get<qint64>(d + 16);
    h.key.modified = get<qint64>(d + 24);
    h.key.headTail = get<quint64>(d + 32);
    h.count = get<quint64>(d + 40);
    h.prefix = get<qint64>(d + 48);
    h.stamp.inode = get<quint64>(d + 64);
    h.stamp.changed = get<qint64>(d + 72);
    h.key.path = QByteArray(d + FixedHeader, pathLength);
    // These checks come only after the checksum holds: the prefix must lie within the file and the
    // kind must be one of the four, while encoding and flags are taken as stored.
    if (h.key.size < 0 || h.prefix < 0 || h.prefix > h.key.size) return std::nullopt;
    if (h.kind < VerseIndexKind::TextLines || h.kind > VerseIndexKind::FortuneEntries)
        return std::nullopt;
    if (size) *size = total;
    return h;
}

void encodeRecordInto(char* d, const VerseEntry& entry, quint64 number, quint64 headTail) {
    // Start in 8 bytes, length in 4 (hence MaxLength), check in 4.
    put<qint64>(d, entry.start);
    put<quint32>(d + 8, static_cast<quint32>(entry.length));
    put<quint32>(d + 12, recordCheck(entry.start, entry.length, number, headTail));
}

QByteArray encodeRecord(const VerseEntry& entry, quint64 number, quint64 headTail) {
    QByteArray bytes(RecordSize, Qt::Uninitialized);
    encodeRecordInto(bytes.data(), entry, number, headTail);
    return bytes;
}

std::optional<VerseEntry> decodeRecord(QByteArrayView record, quint64 number,
                                       const VerseFileKey& key) {
    if (record.size() != RecordSize) return std::nullopt;
    const char* d = record.data();
    VerseEntry entry{get<qint64>(d), get<quint32>(d + 8)};
    // The check is recomputed with the caller's number and hash, so a record from another slot or
    // from another file's index fails before its range is tried.
    if (get<quint32>(d + 12) != recordCheck(entry.start, entry.length, number, key.headTail))
        return std::nullopt;
    if (entry.start < 0 || entry.length <= 0 || entry.end() > key.size) return std::nullopt;
    return entry;
}

} // namespace VerseIndexFormat

bool scanTextLineSpans(QIODevice& file, const SpanSink& onSpan, const ScanProgress& stillWanted) {
    // Pieces of this size keep the scan near the speed of the memory search, and a
    // piece is what one cancel check covers.
    constexpr qint64 Piece = 1 << 20;
    QByteArray buffer;
    qint64 base = 0;      // file offset of buffer[0]
    qint64 lineStart = 0; // file offset where the current line began
    bool blank = true;    // the current line holds only blanks so far
    bool afterCr = false; // the previous piece ended with a CR
    bool first = true;    // the first piece: a byte-order mark is skipped
    buffer.resize(Piece);
    for (;;) {
        const qint64 got = file.read(buffer.data(), Piece);
        if (got <= 0) break;
        const char* data = buffer.constData();
        qint64 pos = 0;
        if (first) {
            first = false;
            // The mark is skipped only when the first piece holds at least its three bytes; the
            // first line then starts after it.
            if (got >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) pos = lineStart = 3;
        }
        // A CR that ended the previous piece and an LF that opens this one form one line end, so
        // the LF is passed over.
        if (afterCr && data[0] == '\n') {
            pos = 1;
            lineStart = base + 1;
        }
        afterCr = false;
        while (pos < got) {
            const qint64 end = lineEndIn(data + pos, data + got) - data;
            // Stops at the first byte other than space or tab; once false, blank stays false until
            // the line ends.
            if (blank)
                for (qint64 i = pos; i < end; ++i)
                    if (data[i] != ' ' && data[i] != '\t') {
                        blank = false;
                        break;
                    }
            if (end >= got) break; // the line goes on in the next piece
            // The span excludes the line end: "a\r\nb" gives (0, 1) here and, at the end of input,
            // (3, 4).
            if (!blank && !onSpan(lineStart, base + end)) return false;
            blank = true;
            pos = end + 1;
            // A CR as the piece's last byte leaves its LF, if there is one, to the next piece.
            if (data[end] == '\r') {
                if (pos < got && data[pos] == '\n')
                    ++pos;
                else if (pos == got)
                    afterCr = true;
            }
            lineStart = base + pos;
        }
        base += got;
        if (stillWanted && !stillWanted(base)) return false;
    }
    if (!blank && base > lineStart && !onSpan(lineStart, base)) return false;
    return true;
}

// Records the file offset of each line end, counting CR LF once at its CR; m_fed is the offset of
// data[0].
void LineLayoutCheck::addBytes(const char* data, qint64 size) {
    // Enough line ends ahead of the spans for any verse a reader holds back.
    constexpr size_t MaxAhead = size_t(1) << 22;
    if (m_overflow) {
        m_fed += size;
        return;
    }
    qint64 i = 0;
    if (m_crPending && size > 0 && data[0] == '\n') i = 1;
    m_crPending = false;
    for (; i < size; ++i) {
        const char c = data[i];
        // Inside a line, the loop jumps to the nearer of the next CR and the next LF; with
        // neither, the piece holds no more ends.
        if (c != '\r' && c != '\n') {
            const void* hit = nullptr;
            const void* cr = std::memchr(data + i, '\r', static_cast<size_t>(size - i));
            const void* lf = std::memchr(data + i, '\n', static_cast<size_t>(size - i));
            hit = !cr ? lf : !lf ? cr : std::min(cr, lf);
            if (!hit) break;
            i = static_cast<const char*>(hit) - data;
        }
        m_ends.push_back(m_fed + i);
        if (data[i] == '\r') {
            if (i + 1 < size && data[i + 1] == '\n')
                ++i;
            else if (i + 1 == size)
                m_crPending = true;
        }
    }
    m_fed += size;
    // When more than 2^22 ends wait unreached by spans, the check gives up: the ends are freed,
    // later bytes are only counted, and oneVersePerLine returns false.
    if (m_ends.size() - m_next > MaxAhead) {
        m_overflow = true;
        m_ends.clear();
        m_ends.shrink_to_fit();
    }
}

qint64 LineLayoutCheck::lineOf(qint64 offset) {
    while (m_next < m_ends.size() && m_ends[m_next] < offset) {
        ++m_next;
        ++m_linesPassed;
    }
    // Passed ends are erased once more than 4096 of them make up over half the vector;
    // m_linesPassed still counts from the file's start.
    if (m_next > 4096 && m_next * 2 > m_ends.size()) {
        m_ends.erase(m_ends.begin(), m_ends.begin() + static_cast<std::ptrdiff_t>(m_next));
        m_next = 0;
    }
    return m_linesPassed;
}

void LineLayoutCheck::addSpan(qint64 start, qint64 end) {
    ++m_spans;
    if (m_overflow) return;
    const qint64 first = lineOf(start);
    const qint64 last = lineOf(std::max(start, end - 1));
    // A span counts as broken when it crosses a line end or starts on the line where the previous
    // span ended.
    if (first != last || first == m_lastLine) ++m_broken;
    m_lastLine = last;
}

bool LineLayoutCheck::oneVersePerLine() const {
    // At most one span in sixteen may be broken: 6 of 100 passes (96 <= 100), 7 does not; no spans
    // gives false.
    return !m_overflow && m_spans > 0 && m_broken * 16 <= m_spans;
}
