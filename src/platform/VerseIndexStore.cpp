#include "platform/VerseIndexStore.h"
#include "text/Hash.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryFile>
#include <cstdio>
#include <utility>

namespace {

namespace Format = VerseIndexFormat;

// The indexes of this run that found no writable cache folder, by their file name.
// A few files at a time are all a run draws from.
struct MemoryIndexes {
    QMutex mutex;
    QHash<QString, std::shared_ptr<const QByteArray>> byName;
    QStringList order;
};
MemoryIndexes& memoryIndexes() {
    static MemoryIndexes m;
    return m;
}
constexpr qsizetype MemoryIndexesKept = 8;

void keepInMemory(const QString& name, std::shared_ptr<const QByteArray> bytes) {
    MemoryIndexes& m = memoryIndexes();
    QMutexLocker lock(&m.mutex);
    m.order.removeAll(name);
    m.order.append(name);
    m.byName.insert(name, std::move(bytes));
    while (m.order.size() > MemoryIndexesKept)
        m.byName.remove(m.order.takeFirst());
}

std::shared_ptr<const QByteArray> fromMemory(const QString& name) {
    MemoryIndexes& m = memoryIndexes();
    QMutexLocker lock(&m.mutex);
    return m.byName.value(name);
}

void forgetInMemory(const QString& name) {
    MemoryIndexes& m = memoryIndexes();
    QMutexLocker lock(&m.mutex);
    m.order.removeAll(name);
    m.byName.remove(name);
}

// The verse file as the scan reads it, its bytes shown to the layout check on the way.
class WatchedFile : public QIODevice {
  public:
    WatchedFile(QIODevice& inner, LineLayoutCheck& check) : m_inner(inner), m_check(check) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* data, qint64 size) override {
        const qint64 got = m_inner.read(data, size);
        if (got > 0) m_check.addBytes(data, got);
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QIODevice& m_inner;
    LineLayoutCheck& m_check;
};

// Records are collected into pieces of this size before they are written.
constexpr qsizetype RecordBatch = 4096;

} // namespace

std::optional<VerseEntry> OpenVerseIndex::entry(quint64 number) {
    if (number >= m_header.count) return std::nullopt;
    const qint64 at = m_records + static_cast<qint64>(number) * Format::RecordSize;
    if (m_memory) {
        if (at + Format::RecordSize > m_memory->size()) return std::nullopt;
        return Format::decodeRecord(QByteArrayView(*m_memory).sliced(at, Format::RecordSize),
                                    number, m_header.key);
    }
    char record[Format::RecordSize];
    if (!m_file->seek(at) || m_file->read(record, Format::RecordSize) != Format::RecordSize)
        return std::nullopt;
    return Format::decodeRecord(QByteArrayView(record, Format::RecordSize), number, m_header.key);
}

std::optional<VerseEntry> OpenVerseIndex::entryStartingAt(qint64 start) {
    quint64 low = 0, high = m_header.count;
    while (low < high) {
        const quint64 middle = low + (high - low) / 2;
        const std::optional<VerseEntry> e = entry(middle);
        if (!e) return std::nullopt;
        if (e->start == start) return e;
        if (e->start < start)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

VerseIndexStore::VerseIndexStore(QString folder) : m_folder(std::move(folder)) {}

QString VerseIndexStore::nameFor(const QByteArray& path, VerseIndexKind kind) {
    // The name only spreads the files; the header names the verse file in full.
    const quint64 name = hashing::fnv1a(path, hashing::Fnv1aStart ^ static_cast<quint8>(kind));
    return QString::number(name, 16) + QStringLiteral(".index");
}

QString VerseIndexStore::fileFor(const QByteArray& path, VerseIndexKind kind) const {
    return m_folder + u'/' + nameFor(path, kind);
}

std::unique_ptr<OpenVerseIndex> VerseIndexStore::open(const VerseFileKey& key,
                                                      VerseIndexKind kind) {
    return openStored(key.path, kind,
                      [&](const VerseIndexHeader& header) { return header.key == key; });
}

std::unique_ptr<OpenVerseIndex> VerseIndexStore::openFor(QFile& verses, const QString& path,
                                                         VerseIndexKind kind,
                                                         std::optional<VerseFileKey>& key) {
    key.reset();
    qint64 size = 0, modified = 0;
    const std::optional<VerseFileStamp> stamp = verseFileStamp(verses, &size, &modified);
    if (!stamp) return nullptr;
    if (stamp->changed != 0) {
        // The file untouched since its index was made: the key the index holds is its key.
        auto index = openStored(QFileInfo(path).absoluteFilePath().toUtf8(), kind,
                                [&](const VerseIndexHeader& header) {
                                    return header.stamp == *stamp && header.key.size == size &&
                                           header.key.modified == modified;
                                });
        if (index) {
            key = index->header().key;
            return index;
        }
    }
    key = verseFileKey(verses, path);
    if (!key) return nullptr;
    return open(*key, kind);
}

std::unique_ptr<OpenVerseIndex>
VerseIndexStore::openStored(const QByteArray& path, VerseIndexKind kind,
                            const std::function<bool(const VerseIndexHeader&)>& fits) {
    const auto checked = [&](std::unique_ptr<OpenVerseIndex> index, const QByteArray& head,
                             qint64 total) -> std::unique_ptr<OpenVerseIndex> {
        qsizetype size = 0;
        const std::optional<VerseIndexHeader> header = Format::decodeHeader(head, &size);
        if (!header || header->kind != kind || header->key.path != path || !fits(*header))
            return nullptr;
        // Records exactly fill the rest: a shorter file was cut, a longer one is not ours.
        if (header->count > static_cast<quint64>(total) / Format::RecordSize ||
            total != size + static_cast<qint64>(header->count) * Format::RecordSize)
            return nullptr;
        index->m_header = *header;
        index->m_records = size;
        return index;
    };
    const qsizetype headSize = Format::headerSize(path.size());
    if (auto memory = fromMemory(nameFor(path, kind))) {
        auto index = std::make_unique<OpenVerseIndex>();
        index->m_memory = memory;
        if (auto found = checked(std::move(index), memory->left(headSize), memory->size()))
            return found;
    }
    if (m_folder.isEmpty()) return nullptr;
    auto index = std::make_unique<OpenVerseIndex>();
    index->m_file = std::make_unique<QFile>(fileFor(path, kind));
    // Unbuffered: a draw reads one record, and a buffer would fill itself with a piece
    // of the index the size of which grows with the index.
    if (!index->m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return nullptr;
    const QByteArray head = index->m_file->read(headSize);
    const qint64 total = index->m_file->size();
    return checked(std::move(index), head, total);
}

std::unique_ptr<OpenVerseIndex> VerseIndexStore::build(const QString& path, const Build& how,
                                                       bool* cancelled) {
    if (cancelled) *cancelled = false;
    const std::optional<VerseFileKey> key = verseFileKey(path);
    if (!key) return nullptr;
    QFile verses(path);
    if (!verses.open(QIODevice::ReadOnly)) return nullptr;

    const QString name = nameFor(key->path, how.kind);
    VerseIndexHeader header;
    header.kind = how.kind;
    header.encoding = how.encoding;
    header.key = *key;
    const QByteArray placeholder = Format::encodeHeader(header);

    // On disk when the folder takes a new file, else in memory.
    // A temporary file renamed over the old index: a reader sees the old one or the new
    // one, never half of one. It is not forced to the disk first: an index that a crash
    // leaves cut or empty fails its checks and is built again.
    QTemporaryFile saved(m_folder + QStringLiteral("/XXXXXX.part"));
    saved.setAutoRemove(true);
    QByteArray memory;
    QBuffer buffer(&memory);
    QIODevice* out = &buffer;
    if (!m_folder.isEmpty() && QDir().mkpath(m_folder) && saved.open())
        out = &saved;
    else
        buffer.open(QIODevice::WriteOnly);
    bool writable = out->write(placeholder) == placeholder.size();

    QByteArray batch(RecordBatch * Format::RecordSize, Qt::Uninitialized);
    qsizetype batched = 0;
    quint64 count = 0;
    qint64 firstStart = -1;
    LineLayoutCheck layout;
    const bool lines = how.kind == VerseIndexKind::TextLines;
    const SpanSink onSpan = [&](qint64 start, qint64 end) {
        if (end <= start) return true;
        // A stretch longer than a record holds is no verse; it is left out.
        if (end - start > Format::MaxLength) return true;
        if (firstStart < 0) firstStart = start;
        if (!lines) layout.addSpan(start, end);
        Format::encodeRecordInto(batch.data() + batched, {start, end - start}, count++,
                                 key->headTail);
        batched += Format::RecordSize;
        if (batched == batch.size()) {
            writable = writable && out->write(batch) == batch.size();
            batched = 0;
        }
        return true;
    };
    const ScanProgress progress = [&](qint64) {
        return !how.stillWanted || how.stillWanted(count);
    };
    WatchedFile watched(verses, layout);
    const bool scanned =
        how.scan(lines ? static_cast<QIODevice&>(verses) : watched, onSpan, progress);
    verses.close();
    if (!scanned) {
        if (cancelled) *cancelled = true;
        return nullptr;
    }
    if (batched > 0) writable = writable && out->write(batch.constData(), batched) == batched;

    // A file that changed under the scan gives an index of neither state. Its stamp is
    // taken before its key is read again: any later change moves the stamp, unless the
    // file changed so shortly before that a change now may keep the time of change.
    constexpr qint64 SureAfter = 2'000'000'000; // nanoseconds
    QFile again(path);
    if (!again.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return nullptr;
    const std::optional<VerseFileStamp> stamp = verseFileStamp(again);
    if (verseFileKey(again, path) != key) return nullptr;
    again.close();
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    if (stamp && stamp->changed > 0 && now - stamp->changed > SureAfter) header.stamp = *stamp;

    header.count = count;
    header.flags = (lines || layout.oneVersePerLine()) ? VerseIndexFlag::OneVersePerLine : 0;
    if (how.kind == VerseIndexKind::RtfParagraphs && firstStart > 0) header.prefix = firstStart;
    const QByteArray final = Format::encodeHeader(header);
    writable = writable && out->seek(0) && out->write(final) == final.size();

    if (out == &saved) {
        const QByteArray from = QFile::encodeName(saved.fileName());
        const QByteArray to = QFile::encodeName(fileFor(key->path, how.kind));
        if (writable && saved.flush() && std::rename(from.constData(), to.constData()) == 0) {
            saved.setAutoRemove(false);
            saved.close();
            forgetInMemory(name);
            if (auto index = open(*key, how.kind)) return index;
        }
        // The cache folder refused it: this run keeps one in memory instead.
        VerseIndexStore memoryOnly{QString()};
        return memoryOnly.build(path, how, cancelled);
    }
    buffer.close();
    if (!writable) return nullptr;
    keepInMemory(name, std::make_shared<const QByteArray>(std::move(memory)));
    return open(*key, how.kind);
}

std::unique_ptr<OpenVerseIndex> VerseIndexStore::openOrBuild(const QString& path, const Build& how,
                                                             bool* cancelled) {
    if (cancelled) *cancelled = false;
    const std::optional<VerseFileKey> key = verseFileKey(path);
    if (!key) return nullptr;
    return openOrBuild(path, *key, how, cancelled);
}

std::unique_ptr<OpenVerseIndex> VerseIndexStore::openOrBuild(const QString& path,
                                                             const VerseFileKey& key,
                                                             const Build& how, bool* cancelled) {
    if (cancelled) *cancelled = false;
    if (auto index = open(key, how.kind)) return index;
    // A file that changes while it is read is read once more; then it is left alone.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool stopped = false;
        if (auto index = build(path, how, &stopped)) return index;
        if (stopped) {
            if (cancelled) *cancelled = true;
            return nullptr;
        }
    }
    return nullptr;
}
