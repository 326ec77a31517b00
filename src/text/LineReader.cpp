#include "text/LineReader.h"

#include "text/Encoding.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {
// A draw needs only a line or two: start small, so that one draw costs the same in a
// 1 KiB file and in a 1 GiB one, and grow while no line end turns up.
constexpr qsizetype FirstChunk = 512;
constexpr qsizetype LargestChunk = 1024 * 1024;
} // namespace

bool LineFile::open(const QString& path) {
    close();
    if (!QFileInfo(path).isFile()) return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    m_length = m_file.size();
    m_buffer.clear();
    m_bufferPos = 0;
    m_bufferStart = 0;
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
    qsizetype chunk = FirstChunk;
    const auto grow = [&chunk] { chunk = std::min(chunk * 2, LargestChunk); };
    for (;;) {
        const char* data = m_buffer.constData();
        const void* cr = scanFrom < m_buffer.size()
                             ? std::memchr(data + scanFrom, '\r',
                                           static_cast<size_t>(m_buffer.size() - scanFrom))
                             : nullptr;
        if (cr) {
            const qsizetype end = static_cast<const char*>(cr) - data;
            // A CR at the end of the buffer may be followed by an LF in the next chunk.
            if (end + 1 >= m_buffer.size() && m_bufferStart + m_buffer.size() < m_length) {
                const qsizetype rel = end - m_bufferPos;
                if (!fill(chunk)) return false;
                scanFrom = m_bufferPos + rel;
                continue;
            }
            line = m_buffer.mid(m_bufferPos, end - m_bufferPos);
            m_bufferPos = end + 1;
            if (m_bufferPos < m_buffer.size() && m_buffer.at(m_bufferPos) == '\n') ++m_bufferPos;
            return true;
        }
        const qsizetype scanned = m_buffer.size() - m_bufferPos;
        const bool more = fill(chunk);
        grow();
        if (!more) {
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

QByteArray drawRandomLine(LineFile& file, float r) {
    QByteArray line;
    file.seek(randomBytePosition(file.length(), r));
    file.readLine(line); // the rest of the line the position fell in
    file.readLine(line); // past the end this fails and the rest above stays
    return line;
}

bool LineFile::startsWithUtf8Bom() {
    if (!m_file.isOpen() || m_length < 3) return false;
    char head[3];
    const qint64 at = m_bufferStart + m_bufferPos;
    const bool ok = m_file.seek(0) && m_file.read(head, 3) == 3;
    seek(at + 1);
    return ok && head[0] == '\xEF' && head[1] == '\xBB' && head[2] == '\xBF';
}

VerseDraw drawVerse(const QString& path, float r) {
    VerseDraw draw;
    LineFile file;
    if (!file.open(path)) return draw;
    draw.opened = true;
    if (file.atEnd()) return draw;
    draw.empty = false;
    const bool bom = file.startsWithUtf8Bom();
    const QByteArray line = drawRandomLine(file, r);
    const bool utf8 = bom || Encoding::isValidUtf8(line);
    draw.line = utf8 ? QString::fromUtf8(line) : Encoding::fromWindows1252(line);
    return draw;
}
