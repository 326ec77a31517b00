/*
 * Keeps every entry as a small record saying where its text lives: an owned string, a slice of the
 * shared UTF-8 block, a slice of a registered byte buffer, or an index handed to a registered
 * maker. Text is decoded only when at() asks for it. Buffers and makers are registered first, and
 * the indices that addBuffer and addMaker return are then passed to appendLine and appendMade.
 */
#include "text/VerseList.h"

#include "text/Encoding.h"

QString VerseList::at(qint64 index) const {
    if (!contains(index)) return QString();
    const Entry& e = m_entries[static_cast<size_t>(index - 1)];
    // Made is checked first because it is negative too; without this check a maker entry would be
    // read as a string entry by the next line.
    if (e.length == Made) return m_makers[static_cast<size_t>(e.buffer)]->entry(e.start);
    if (e.length < 0) return m_strings[static_cast<size_t>(e.start)];
    if (e.buffer == Utf8Block) return QString::fromUtf8(m_utf8.constData() + e.start, e.length);
    const Buffer& b = m_buffers[static_cast<size_t>(e.buffer)];
    const QByteArrayView bytes(b.bytes->constData() + e.start, e.length);
    return b.utf8 ? QString::fromUtf8(bytes) : Encoding::fromWindows1252(bytes);
}

void VerseList::clear() {
    m_entries.clear();
    m_buffers.clear();
    m_strings.clear();
    m_makers.clear();
    m_utf8 = QByteArray();
    m_entries.shrink_to_fit();
}

void VerseList::append(const QString& entry) {
    m_strings.push_back(entry);
    m_entries.push_back(Entry{static_cast<qint64>(m_strings.size() - 1), -1, -1});
}

void VerseList::appendUtf8(QByteArrayView entry) {
    // The entry starts at the block's size before the append. For example, a 5-byte verse added
    // after a 7-byte one starts at offset 7.
    m_entries.push_back(Entry{m_utf8.size(), entry.size(), Utf8Block});
    m_utf8.append(entry);
}

int VerseList::addBuffer(std::shared_ptr<const QByteArray> bytes, bool utf8) {
    m_buffers.push_back(Buffer{std::move(bytes), utf8});
    return static_cast<int>(m_buffers.size() - 1);
}

void VerseList::appendLine(int buffer, qint64 start, qint64 length) {
    m_entries.push_back(Entry{start, length, buffer});
}

int VerseList::addMaker(std::shared_ptr<const EntryMaker> maker) {
    m_makers.push_back(std::move(maker));
    return static_cast<int>(m_makers.size() - 1);
}

void VerseList::appendMade(int maker, qsizetype index) {
    m_entries.push_back(Entry{index, Made, maker});
}

QStringList VerseList::toStringList() const {
    QStringList out;
    out.reserve(count());
    for (qsizetype i = 1; i <= count(); ++i)
        out.append(at(i));
    return out;
}
