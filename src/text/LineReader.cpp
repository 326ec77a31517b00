#include "text/LineReader.h"

#include "text/Encoding.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <time.h>

bool LineFile::open(const QString& path) {
    close();
    if (!QFileInfo(path).isFile()) return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    m_length = m_file.size();
    m_buffer.clear();
    m_bufferPos = 0;
    m_bufferStart = 0;
    m_scan.reset();
    return true;
}

void LineFile::close() {
    if (m_file.isOpen()) m_file.close();
    m_buffer.clear();
    m_bufferPos = 0;
    m_bufferStart = 0;
    m_length = 0;
}

bool LineFile::atEnd() const {
    return !m_file.isOpen() || m_bufferStart + m_bufferPos >= m_length;
}

bool LineFile::seek(qint64 bytePosition) {
    if (!m_file.isOpen() || bytePosition < 1) return false;
    const qint64 offset = bytePosition - 1;
    if (!m_file.seek(offset)) return false;
    m_buffer.clear();
    m_bufferPos = 0;
    m_bufferStart = offset;
    m_scan.reset();
    return true;
}

bool LineFile::fill(qsizetype chunk) {
    // Drop what has been consumed, then append the next chunk.
    if (m_bufferPos > 0) {
        m_bufferStart += m_bufferPos;
        m_buffer.remove(0, m_bufferPos);
        m_bufferPos = 0;
    }
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + chunk);
    const qint64 got = m_file.read(m_buffer.data() + old, chunk);
    m_buffer.resize(old + (got > 0 ? got : 0));
    return got > 0;
}

bool LineFile::readLine(QByteArray& line) {
    if (atEnd()) return false;
    qsizetype scanFrom = m_bufferPos;
    int reads = 0;
    for (;;) {
        const qint64 found = m_scan.next(m_buffer.constData(), m_bufferStart,
                                         m_bufferStart + scanFrom, m_bufferStart + m_buffer.size());
        if (found >= 0) {
            const qsizetype end = static_cast<qsizetype>(found - m_bufferStart);
            const bool cr = m_buffer.at(end) == '\r';
            // A CR at the end of the buffer may be followed by an LF in the next read.
            if (cr && end + 1 >= m_buffer.size() && m_bufferStart + m_buffer.size() < m_length) {
                const qsizetype rel = end - m_bufferPos;
                if (!fill(readSize(reads++))) return false;
                scanFrom = m_bufferPos + rel;
                continue;
            }
            line = m_buffer.mid(m_bufferPos, end - m_bufferPos);
            m_bufferPos = end + 1;
            if (cr && m_bufferPos < m_buffer.size() && m_buffer.at(m_bufferPos) == '\n')
                ++m_bufferPos;
            return true;
        }
        const qsizetype scanned = m_buffer.size() - m_bufferPos;
        if (!fill(readSize(reads++))) {
            // The last line has no line end.
            line = m_buffer.mid(m_bufferPos);
            m_bufferPos = m_buffer.size();
            return true;
        }
        scanFrom = m_bufferPos + scanned;
    }
}

qint64 randomBytePosition(qint64 length, float r) {
    return static_cast<qint64>(std::floor(static_cast<double>(length) * r + 1.0));
}

LineDraw drawLine(LineFile& file, float r) {
    LineDraw draw;
    file.seek(randomBytePosition(file.length(), r));
    draw.start = file.position();
    file.readLine(draw.line); // the rest of the line the position fell in
    const qint64 next = file.position();
    draw.rest = !file.readLine(draw.line); // past the end this fails and the rest stays
    if (!draw.rest) draw.start = next;
    return draw;
}

std::optional<QByteArray> quickTippRtf(LineFile& file, const std::function<float()>& random) {
    QByteArray document;
    QByteArray line;
    bool header = false;
    while (!header && file.readLine(line)) {
        document += line + "\r\n";
        header = line.contains("\\par");
    }
    if (!header) return std::nullopt;
    document += drawRandomLine(file, random()) + "\r\n}";
    return document;
}

QByteArray LineFile::head(qsizetype size) {
    if (!m_file.isOpen()) return {};
    // Unbuffered: the QFile position is the end of the buffer, which stays valid.
    const qint64 at = m_file.pos();
    QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(size, m_length)), Qt::Uninitialized);
    const qint64 got = m_file.seek(0) ? m_file.read(bytes.data(), bytes.size()) : -1;
    m_file.seek(at);
    bytes.resize(got > 0 ? static_cast<qsizetype>(got) : 0);
    return bytes;
}

namespace {
// How much of the file's start judges its encoding, with the drawn line.
constexpr qsizetype EncodingSample = 4096;

// What the file's start says about its encoding.
struct HeadVerdict {
    bool bom = false;
    bool utf8 = false; // the sample's whole characters are valid UTF-8
};

// A file as the system knows it: the same identity means the same bytes, since every
// write moves the change time, which no program can set back.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(int handle) {
    struct stat st {};
    if (handle < 0 || ::fstat(handle, &st) != 0) return std::nullopt;
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileIdentity{st.st_dev, st.st_ino, qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

// The verdict on the last file drawn from: draws from the same file in a row, the
// usual case, then read only the drawn line. After the page cache has lost a large
// file, reading its start as well would cost a second trip to the disk.
struct HeadCache {
    std::mutex mutex;
    std::optional<FileIdentity> file;
    HeadVerdict verdict;
};
HeadCache& headCache() {
    static HeadCache cache;
    return cache;
}

HeadVerdict judgeHead(LineFile& file) {
    const std::optional<FileIdentity> identity = identityOf(file.handle());
    HeadCache& cache = headCache();
    if (identity) {
        const std::lock_guard lock(cache.mutex);
        if (cache.file == identity) return cache.verdict;
    }
    const QByteArray start = file.head(EncodingSample);
    HeadVerdict verdict;
    verdict.bom = Encoding::hasUtf8Bom(start);
    // A sample cut short may end inside a character; only whole characters are judged.
    verdict.utf8 = start.size() < file.length() ? Encoding::isValidUtf8(QByteArrayView(start).first(
                                                      Encoding::completeUtf8Length(start)))
                                                : Encoding::isValidUtf8(start);
    // A file that changed while being read is not remembered, nor one changed in the
    // last seconds: the system's clock for file times is coarse, and a second change
    // within the same tick would leave the same identity behind.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (identity && nowNs - identity->changedNs > 2'000'000'000 &&
        identityOf(file.handle()) == identity) {
        const std::lock_guard lock(cache.mutex);
        cache.file = identity;
        cache.verdict = verdict;
    }
    return verdict;
}

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}
} // namespace

VerseDraw drawVerse(const QString& path, float r) {
    VerseDraw draw;
    LineFile file;
    if (!file.open(path)) return draw;
    draw.opened = true;
    if (file.atEnd()) return draw;
    draw.empty = false;
    const LineDraw drawn = drawLine(file, r);
    QByteArrayView line(drawn.line);
    // ASCII reads alike in both encodings (and holds neither a byte-order mark nor part
    // of a character), so the file's start need not be asked.
    if (isAscii(line)) {
        draw.line = QString::fromLatin1(line);
        return draw;
    }
    const HeadVerdict head = judgeHead(file);
    // A whole line begins after a line end, so on a character boundary; only the rest
    // of the last line can begin inside a character (or inside the byte-order mark).
    const qsizetype inside = drawn.rest ? Encoding::leadingContinuationBytes(line) : 0;
    const bool utf8 = head.bom || (head.utf8 && Encoding::isValidUtf8(line.sliced(inside)));
    if (utf8) {
        line = line.sliced(inside);
        if (Encoding::hasUtf8Bom(line)) line = line.sliced(3);
    }
    draw.line = utf8 ? QString::fromUtf8(line) : Encoding::fromWindows1252(line);
    return draw;
}
