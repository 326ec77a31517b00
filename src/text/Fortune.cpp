#include "text/Fortune.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "text/Encoding.h"
#include "text/VerseText.h"

namespace fortune {

namespace {
// Bytes before an entry a read takes, to see the separator line that ends the one before.
constexpr qint64 Before = 4;
// An entry longer than this is no saying: an index that claims one is not trusted.
constexpr quint32 LongestEntry = 4 * 1024 * 1024;

bool isSeparator(QByteArrayView line, char separator = '%') {
    if (line.endsWith('\r')) line.chop(1);
    return line.size() == 1 && line[0] == separator;
}

// Follows the lines of a collection as its bytes go by, in any pieces.
class Splitter {
  public:
    explicit Splitter(const SpanSink& onSpan) : m_onSpan(onSpan) {}
    // Bytes from offset `base` on, following those fed before.
    bool feed(QByteArrayView bytes, qint64 base) {
        qsizetype from = 0;
        while (from < bytes.size()) {
            const void* hit =
                std::memchr(bytes.data() + from, '\n', static_cast<size_t>(bytes.size() - from));
            if (!hit) {
                keep(bytes.sliced(from));
                return true;
            }
            const qsizetype end = static_cast<const char*>(hit) - bytes.data();
            keep(bytes.sliced(from, end - from));
            if (!lineDone(base + end)) return false;
            from = end + 1;
        }
        return true;
    }
    bool finish(qint64 size) {
        // A last separator without its line end still ends the entry before it.
        const qint64 end = !m_line.isEmpty() && isSeparator(m_line) ? m_lineStart : size;
        return m_start < end ? m_onSpan(m_start, end) : true;
    }

  private:
    void keep(QByteArrayView part) {
        // Only a line of two bytes or less can be a separator.
        if (m_line.size() <= 2) m_line.append(part.first(std::min<qsizetype>(part.size(), 3)));
    }
    bool lineDone(qint64 lineEnd) {
        const bool separator = isSeparator(m_line);
        m_line.clear();
        const qint64 lineStart = m_lineStart;
        m_lineStart = lineEnd + 1;
        if (!separator) return true;
        const qint64 start = m_start;
        m_start = lineEnd + 1;
        return lineStart > start ? m_onSpan(start, lineStart) : true;
    }
    const SpanSink& m_onSpan;
    QByteArray m_line; // the start of the current line, enough to tell a separator
    qint64 m_lineStart = 0;
    qint64 m_start = 0; // where the current entry begins
};
} // namespace

bool isCollectionPath(const QString& path) {
    return verseKindOf(path) == VerseKind::Fortune;
}

std::vector<Span> entrySpans(QByteArrayView bytes) {
    std::vector<Span> spans;
    const SpanSink sink = [&](qint64 start, qint64 end) {
        spans.push_back({start, end});
        return true;
    };
    Splitter splitter(sink);
    splitter.feed(bytes, 0);
    splitter.finish(bytes.size());
    return spans;
}

bool scanEntrySpans(QIODevice& file, const SpanSink& onSpan, const ScanProgress& stillWanted) {
    constexpr qint64 Piece = 256 * 1024;
    Splitter splitter(onSpan);
    QByteArray buffer(Piece, Qt::Uninitialized);
    qint64 offset = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), Piece);
        if (got < 0) return false;
        if (got == 0) break;
        if (!splitter.feed(QByteArrayView(buffer.constData(), got), offset)) return false;
        offset += got;
        if (stillWanted && !stillWanted(offset)) return false;
    }
    return splitter.finish(offset);
}

QString entryText(QByteArrayView entry) {
    QByteArray bytes = entry.toByteArray();
    bytes.replace("\r\n", "\n");
    if (bytes.endsWith('\n')) bytes.chop(1);
    return Encoding::isValidUtf8(bytes) ? QString::fromUtf8(bytes)
                                        : Encoding::fromWindows1252(bytes);
}

namespace strfile {

quint32 readOffset(QByteArrayView bytes) {
    return bytes.size() < 4 ? 0 : qFromBigEndian<quint32>(bytes.data());
}

std::optional<Header> readHeader(QByteArrayView bytes, qint64 indexSize) {
    if (bytes.size() < HeaderSize) return std::nullopt;
    Header h;
    h.version = readOffset(bytes.sliced(0, 4));
    h.count = readOffset(bytes.sliced(4, 4));
    h.longest = readOffset(bytes.sliced(8, 4));
    h.shortest = readOffset(bytes.sliced(12, 4));
    h.flags = readOffset(bytes.sliced(16, 4));
    h.separator = bytes[20];
    if (h.version != 1 && h.version != 2) return std::nullopt;
    if (h.count == 0 || h.longest > LongestEntry || h.separator == '\n' || h.separator == '\r')
        return std::nullopt;
    if (indexSize != HeaderSize + 4 * (static_cast<qint64>(h.count) + 1)) return std::nullopt;
    return h;
}

qint64 readLength(const Header& header, qint64 offset, qint64 fileSize) {
    const qint64 from = std::max<qint64>(0, offset - Before);
    // The longest entry, its separator line (CR LF at most) and a spare byte.
    const qint64 wanted = (offset - from) + header.longest + 4;
    return std::clamp<qint64>(wanted, 0, std::max<qint64>(0, fileSize - from));
}

std::optional<QByteArray> entryAt(QByteArrayView bytes, qint64 offset, qint64 fileSize,
                                  const Header& header) {
    if (offset < 0 || offset >= fileSize) return std::nullopt;
    const qint64 from = std::max<qint64>(0, offset - Before);
    const qint64 at = offset - from;
    if (at > bytes.size()) return std::nullopt;
    // The line before the entry is a separator line, unless the entry opens the file.
    if (offset > 0) {
        QByteArrayView before = bytes.first(at);
        if (!before.endsWith('\n')) return std::nullopt;
        before.chop(1);
        if (before.endsWith('\r')) before.chop(1);
        if (before.isEmpty() || before.back() != header.separator) return std::nullopt;
        before.chop(1);
        if (!before.isEmpty() && before.back() != '\n' && from + before.size() > 0)
            return std::nullopt;
        if (before.isEmpty() && from > 0) return std::nullopt;
    }
    qsizetype lineStart = at;
    while (lineStart < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', lineStart);
        const qsizetype lineEnd = lf < 0 ? bytes.size() : lf;
        if (lf < 0 && from + bytes.size() < fileSize) return std::nullopt; // cut short
        if (isSeparator(bytes.sliced(lineStart, lineEnd - lineStart), header.separator)) {
            if (lineStart == at) return std::nullopt;
            return bytes.sliced(at, lineStart - at).toByteArray();
        }
        lineStart = lineEnd + 1;
    }
    // No separator in what was read: the entry runs to the end of the file, or the
    // index promised a shorter entry than there is.
    if (from + bytes.size() < fileSize) return std::nullopt;
    if (bytes.size() == at) return std::nullopt;
    return bytes.sliced(at).toByteArray();
}

QByteArray rot13(QByteArray bytes) {
    for (char& c : bytes) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>('a' + (c - 'a' + 13) % 26);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>('A' + (c - 'A' + 13) % 26);
    }
    return bytes;
}

} // namespace strfile

} // namespace fortune
