#pragma once
// The verse entries of the current file, first item 1.
//
// A plain-text file's lines are not decoded as they are read: the list keeps the
// file's bytes once and where each line starts, and decodes an entry when it is used.
// A 100 MB file thus costs about its own size in memory, not three times over.
// Entries that are made from something else (an RTF file's paragraphs, each its own
// document) are likewise made when used, by what they are made of.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// What a run of entries is made from; entry(i) must give the same text every time.
class EntryMaker {
  public:
    virtual ~EntryMaker() = default;
    virtual QString entry(qsizetype index) const = 0;
};

class VerseList {
  public:
    qsizetype count() const { return static_cast<qsizetype>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    // Entry `index` (1-based); an empty text outside 1 .. count.
    QString at(qint64 index) const;
    bool contains(qint64 index) const { return index >= 1 && index <= count(); }

    void clear();
    void append(const QString& entry);
    // An entry given as UTF-8: kept as such, in one block with the others, and
    // decoded when used (half the memory of a string for most verses).
    void appendUtf8(QByteArrayView entry);
    // Lines of a byte buffer: the buffer is shared, entries are decoded on use, as
    // UTF-8 when `utf8` is set, otherwise as Windows-1252.
    int addBuffer(std::shared_ptr<const QByteArray> bytes, bool utf8);
    void appendLine(int buffer, qint64 start, qint64 length);
    // Entries made on use: `maker` is kept while the list holds any of them.
    int addMaker(std::shared_ptr<const EntryMaker> maker);
    void appendMade(int maker, qsizetype index);

    QStringList toStringList() const;

  private:
    struct Entry {
        qint64 start;  // byte offset in its buffer, or index into m_strings
        qint64 length; // -1 for a string entry, Made for a made one (start: its index)
        int buffer;    // Utf8Block for an entry in m_utf8; the maker of a made one
    };
    static constexpr int Utf8Block = -2;
    static constexpr qint64 Made = -2;
    struct Buffer {
        std::shared_ptr<const QByteArray> bytes;
        bool utf8;
    };
    std::vector<Entry> m_entries;
    std::vector<Buffer> m_buffers;
    std::vector<QString> m_strings;
    std::vector<std::shared_ptr<const EntryMaker>> m_makers;
    QByteArray m_utf8; // the UTF-8 entries one after the other
};
