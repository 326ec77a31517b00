#pragma once
// Verse indexes kept in the user's cache folder ($XDG_CACHE_HOME/Tavelin/verse/), one
// file per verse file and kind, named by a hash of the path. An index is trusted only
// when its header is whole and names the verse file as it is now (path, size, time of
// change, hash of its ends); anything else is built again. It is written to a
// temporary file and renamed into place, so a reader never sees half of one. Without a
// writable cache folder the indexes of this run are kept in memory.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "text/VerseIndex.h"

// One index, open and checked against its verse file.
class OpenVerseIndex {
  public:
    const VerseIndexHeader& header() const { return m_header; }
    quint64 count() const { return m_header.count; }
    bool oneVersePerLine() const { return m_header.flags & VerseIndexFlag::OneVersePerLine; }
    // Verse `number` (from 0): one seek and one read. Nothing when the record is damaged.
    std::optional<VerseEntry> entry(quint64 number);
    // The verse that starts at `start`, by a binary search; nothing when none does.
    std::optional<VerseEntry> entryStartingAt(qint64 start);

  private:
    friend class VerseIndexStore;
    VerseIndexHeader m_header;
    qint64 m_records = 0; // where the records begin
    std::unique_ptr<QFile> m_file;
    std::shared_ptr<const QByteArray> m_memory;
};

class VerseIndexStore {
  public:
    // The folder of the indexes in the program's cache folder; empty for none.
    static QString folderIn(const QString& cacheFolder) {
        return cacheFolder.isEmpty() ? QString() : cacheFolder + QStringLiteral("/verse");
    }
    // `folder` empty: no cache on disk, indexes are kept in memory for the run.
    explicit VerseIndexStore(QString folder);

    // How a kind finds its verses in a verse file: calls the sink for each, asks
    // `stillWanted` now and then; false when cancelled. Given the open verse file.
    using Scan = std::function<bool(QIODevice& file, const SpanSink& onSpan,
                                    const ScanProgress& stillWanted)>;
    struct Build {
        VerseIndexKind kind;
        quint8 encoding = 0;
        Scan scan;
        // Asked now and then with the verses found so far; false cancels.
        std::function<bool(quint64 verses)> stillWanted;
    };

    // The stored index of the file when one fits it as it is now.
    std::unique_ptr<OpenVerseIndex> open(const VerseFileKey& key, VerseIndexKind kind);
    // The stored index of the verse file open as `verses` (from `path`) when one fits it as
    // it is now; `key` receives the file's key (nothing: no readable file). The key is
    // read from the file only when the file was touched since its index was made.
    std::unique_ptr<OpenVerseIndex> openFor(QFile& verses, const QString& path, VerseIndexKind kind,
                                            std::optional<VerseFileKey>& key);
    // Builds the index of the file (one pass of the scan), keeps it and opens it.
    // Nothing when the file cannot be read, changed during the scan, or the build was
    // cancelled (`cancelled` then set).
    std::unique_ptr<OpenVerseIndex> build(const QString& path, const Build& how,
                                          bool* cancelled = nullptr);
    // The index of the file: the stored one, else a new one.
    std::unique_ptr<OpenVerseIndex> openOrBuild(const QString& path, const Build& how,
                                                bool* cancelled = nullptr);
    // The same for the file's key as the caller has just read it.
    std::unique_ptr<OpenVerseIndex> openOrBuild(const QString& path, const VerseFileKey& key,
                                                const Build& how, bool* cancelled = nullptr);

    QString folder() const { return m_folder; }
    // The file that holds the index of a verse file (in the folder).
    QString fileFor(const QByteArray& path, VerseIndexKind kind) const;
    static QString nameFor(const QByteArray& path, VerseIndexKind kind);

  private:
    // The stored index of the file at the absolute `path` (UTF-8), whole and with all its
    // records, when its header `fits`.
    std::unique_ptr<OpenVerseIndex>
    openStored(const QByteArray& path, VerseIndexKind kind,
               const std::function<bool(const VerseIndexHeader&)>& fits);
    QString m_folder;
};
