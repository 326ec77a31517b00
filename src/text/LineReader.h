#pragma once
// Reading verse files as 8-bit lines: a line ends at CR LF (taken as one unit), at CR
// or at LF, so that files written on Windows, on old Macs and on Linux all give one
// verse per line. The line end is not part of the line. Reading past the end fails and
// leaves the target as it was, which the random draw relies on.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <functional>
#include <optional>

// Finds the next CR or LF in a growing window of bytes. Where each of the two was
// last found (or up to where it is known to be absent) is remembered, so that a file
// with only one kind of line end is not searched again and again for the other: the
// whole split stays linear in the file size.
class LineEndScan {
  public:
    void reset() { m_cr = m_lf = Seen{}; }
    // The offset of the first CR or LF in [from, end), or -1. `data` holds the bytes
    // from offset `base` on; offsets are the caller's (file offsets for a reader that
    // keeps only part of its file), and `from` never goes back between resets.
    qint64 next(const char* data, qint64 base, qint64 from, qint64 end) {
        const qint64 cr = find('\r', m_cr, data, base, from, end);
        const qint64 lf = find('\n', m_lf, data, base, from, end);
        if (cr < 0) return lf;
        if (lf < 0) return cr;
        return cr < lf ? cr : lf;
    }

  private:
    struct Seen {
        qint64 at = -1;   // offset of the byte last found
        qint64 clear = 0; // no such byte in [the last query, clear)
    };
    static qint64 find(char c, Seen& seen, const char* data, qint64 base, qint64 from, qint64 end) {
        if (seen.at >= from) return seen.at < end ? seen.at : -1;
        const qint64 start = seen.clear > from ? seen.clear : from;
        if (start >= end) return -1;
        const void* hit = std::memchr(data + (start - base), c, static_cast<size_t>(end - start));
        if (hit) {
            seen.at = base + (static_cast<const char*>(hit) - data);
        } else {
            seen.at = -1;
            seen.clear = end;
        }
        return seen.at;
    }
    Seen m_cr, m_lf;
};

class LineFile {
  public:
    // The reader reads FirstRead bytes at a time and doubles that, up to LargestRead,
    // for as long as one line goes on without a line end: a draw needs only a line or
    // two, so it costs the same in a 1 KiB file and in a 1 GiB one.
    static constexpr qsizetype FirstRead = 512;
    static constexpr qsizetype LargestRead = 1024 * 1024;
    // The size of the n-th read (from 0) that one line search makes.
    static constexpr qsizetype readSize(int n) {
        qsizetype size = FirstRead;
        for (int i = 0; i < n && size < LargestRead; ++i)
            size *= 2;
        return size < LargestRead ? size : LargestRead;
    }

    bool open(const QString& path); // false for a folder, a missing or unreadable file
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    bool atEnd() const;
    qint64 length() const { return m_length; }
    // Moves to a byte position counted from 1.
    bool seek(qint64 bytePosition);
    // False at the end of the file; `line` is then left unchanged.
    bool readLine(QByteArray& line);
    // The file offset (from 0) of the next byte a line read takes.
    qint64 position() const { return m_bufferStart + m_bufferPos; }
    // Up to `size` bytes from the start of the file; the read position stays.
    QByteArray head(qsizetype size);
    // The open file's descriptor (-1 when closed), for asking the system about it.
    int handle() const { return m_file.isOpen() ? m_file.handle() : -1; }

  private:
    bool fill(qsizetype chunk);
    QFile m_file;
    qint64 m_length = 0;
    QByteArray m_buffer;
    qsizetype m_bufferPos = 0;
    qint64 m_bufferStart = 0; // file offset of m_buffer[0]
    LineEndScan m_scan;       // in file offsets
};

// The byte position (1 .. length) a draw of r in [0, 1) lands on.
qint64 randomBytePosition(qint64 length, float r);

// The random line draw on an open file: seek to the drawn byte, discard the rest of
// that line, and take the next one; at the end of the file the discarded rest is the
// drawn line. The first line of a file is thus never drawn.
struct LineDraw {
    QByteArray line;
    bool rest = false; // the rest of the last line from the drawn byte, not a whole line
    qint64 start = 0;  // the file offset (from 0) of the line's first byte
};
LineDraw drawLine(LineFile& file, float r);
inline QByteArray drawRandomLine(LineFile& file, float r) {
    return drawLine(file, r).line;
}

// One QuickTipp draw from a verse file, decoded. The encoding belongs to the file:
// UTF-8 when it starts with a byte-order mark, or when its first few KiB and the drawn
// line are both valid UTF-8; otherwise Windows-1252. The rest of the last line may
// begin inside a UTF-8 character: it then begins with the next character.
struct VerseDraw {
    bool opened = false; // false for a missing, unreadable or not-a-file path
    bool empty = true;   // the file holds no byte, so nothing is drawn
    QString line;
};
VerseDraw drawVerse(const QString& path, float r);

// The small RTF document a QuickTipp draw makes of an RTF verse file: its header (the
// lines up to the first one that contains "\par"), the drawn line and "}", each line
// followed by CR LF. Nothing when no line contains "\par"; `random` is then not asked.
std::optional<QByteArray> quickTippRtf(LineFile& file, const std::function<float()>& random);

// Splits a buffer into lines by the same rule, calling onLine(start, length) for each.
// Returns early (false) when onLine returns false.
template <typename F> bool forEachLine(const QByteArray& bytes, F&& onLine) {
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    LineEndScan scan;
    qsizetype pos = 0;
    while (pos < size) {
        const qint64 found = scan.next(data, 0, pos, size);
        const qsizetype end = found < 0 ? size : static_cast<qsizetype>(found);
        if (!onLine(pos, end - pos)) return false;
        pos = end + 1;
        if (found >= 0 && data[end] == '\r' && pos < size && data[pos] == '\n') ++pos;
    }
    return true;
}
