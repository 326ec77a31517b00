#pragma once
// Reading verse files as 8-bit lines: a line ends at CR or at CR LF (taken as one
// unit); a lone LF is part of the line. Reading past the end fails and leaves the
// target as it was, which the random draw relies on.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>

class LineFile {
  public:
    bool open(const QString& path); // false for a folder, a missing or unreadable file
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    bool atEnd() const;
    qint64 length() const { return m_length; }
    // Moves to a byte position counted from 1.
    bool seek(qint64 bytePosition);
    // False at the end of the file; `line` is then left unchanged.
    bool readLine(QByteArray& line);
    // Whether the file begins with a UTF-8 byte-order mark; reads 3 bytes, not a line.
    bool startsWithUtf8Bom();

  private:
    bool fill(qsizetype chunk);
    QFile m_file;
    qint64 m_length = 0;
    QByteArray m_buffer;
    qsizetype m_bufferPos = 0;
    qint64 m_bufferStart = 0; // file offset of m_buffer[0]
};

// The byte position (1 .. length) a draw of r in [0, 1) lands on.
qint64 randomBytePosition(qint64 length, float r);

// The random line draw on an open file: seek to the drawn byte, discard the rest of
// that line, and take the next one; at the end of the file the discarded rest is the
// drawn line. The first line of a file is thus never drawn.
QByteArray drawRandomLine(LineFile& file, float r);

// One QuickTipp draw from a verse file, decoded: as UTF-8 when the file starts with a
// byte-order mark or the drawn bytes are valid UTF-8, otherwise as Windows-1252.
struct VerseDraw {
    bool opened = false; // false for a missing, unreadable or not-a-file path
    bool empty = true;   // the file holds no byte, so nothing is drawn
    QString line;
};
VerseDraw drawVerse(const QString& path, float r);

// Splits a buffer into lines by the same rule, calling onLine(start, length) for each.
// Returns early (false) when onLine returns false.
template <typename F> bool forEachLine(const QByteArray& bytes, F&& onLine) {
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    while (pos < size) {
        const void* cr = std::memchr(data + pos, '\r', static_cast<size_t>(size - pos));
        const qsizetype end = cr ? static_cast<const char*>(cr) - data : size;
        if (!onLine(pos, end - pos)) return false;
        pos = end + 1;
        if (cr && pos < size && data[pos] == '\n') ++pos;
    }
    return true;
}
