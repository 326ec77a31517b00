// The supplement unpacker; see SupplementUnpacker.h.
#include "platform/archive/SupplementUnpacker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <clocale>
#include <locale.h>
#include <memory>
#include <optional>

namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

// Prefers libarchive's UTF-8 form of the name and falls back to the stored bytes read in the local
// 8-bit encoding. It returns an empty string when neither exists, which readEntry reports as a
// failure.
QString entryName(archive_entry* e) {
    if (const char* utf8 = archive_entry_pathname_utf8(e)) return QString::fromUtf8(utf8);
    if (const char* raw = archive_entry_pathname(e)) return QString::fromLocal8Bit(raw);
    return QString();
}

// Uses the same preference for a link's target text; `hard` picks the hard-link field over the
// symbolic one. An empty result means the entry is not that kind of link.
QString linkTarget(archive_entry* e, bool hard) {
    const char* utf8 = hard ? archive_entry_hardlink_utf8(e) : archive_entry_symlink_utf8(e);
    if (utf8) return QString::fromUtf8(utf8);
    const char* raw = hard ? archive_entry_hardlink(e) : archive_entry_symlink(e);
    return raw ? QString::fromLocal8Bit(raw) : QString();
}

// Windows archives may separate with backslashes; both count as separators here.
QStringList components(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // SkipEmptyParts drops doubled, leading and trailing separators, so "a//b/" gives "a", "b".
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool isAbsolute(const QString& path) {
    // A leading separator of either kind counts as absolute. Any second character ":" is taken as
    // a drive, so both "C:x" and "C:/x" are refused.
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))) return true;
    return path.size() >= 2 && path.at(1) == QLatin1Char(':'); // "C:" drive paths
}

// The entry's path inside the target folder, or nothing when it is absolute, climbs
// with "..", or names the folder itself.
std::optional<QString> safeRelative(const QString& name) {
    // A NUL would cut the name short at the file system, so it is refused along with empty and
    // absolute names.
    if (name.isEmpty() || isAbsolute(name) || name.contains(QChar(0))) return std::nullopt;
    QStringList kept;
    for (const QString& c : components(name)) {
        // Any "..", even one that would stay inside ("a/../b"), refuses the whole entry. "." parts
        // are dropped, so "./a/./b" becomes "a/b".
        if (c == QLatin1String("..")) return std::nullopt;
        if (c != QLatin1String(".")) kept << c;
    }
    // A name made only of "." parts, such as "./", names the target folder itself.
    if (kept.isEmpty()) return std::nullopt;
    return kept.join(QLatin1Char('/'));
}

// Where a symbolic link at `rel` leads, relative to the target folder, or nothing when it
// leads outside (or is absolute).
std::optional<QString> linkDestination(const QString& rel, const QString& target) {
    if (target.isEmpty() || isAbsolute(target) || target.contains(QChar(0))) return std::nullopt;
    // The walk starts at the link's own folder. For rel "a/b/l" and target "../c" it begins at
    // "a/b", steps back to "a" and ends at "a/c". A target "../../x" from "a/l" empties the path
    // at the second ".." and is refused.
    QStringList path = components(rel);
    path.removeLast();
    for (const QString& c : components(target)) {
        if (c == QLatin1String("..")) {
            if (path.isEmpty()) return std::nullopt;
            path.removeLast();
        } else if (c != QLatin1String(".")) {
            path << c;
        }
    }
    // An empty result (a link ".." at "a/l") means the target folder itself, which still counts as
    // inside.
    return path.join(QLatin1Char('/'));
}

// Every folder above a path ("a/b/c" → "a", "a/b").
QStringList parentsOf(const QString& rel) {
    QStringList parents;
    const QStringList parts = rel.split(QLatin1Char('/'));
    // The loop starts at 1 so the path itself is not among its parents; a one-component path has
    // none.
    for (qsizetype i = 1; i < parts.size(); ++i)
        parents << parts.mid(0, i).join(QLatin1Char('/'));
    return parents;
}

enum class Kind { File, Folder, Link };
// One entry read and staged, kept in archive order for commit. `rel` is the cleaned path from
// safeRelative and `kind` decides how commit places it.
struct Staged {
    QString rel;
    Kind kind;
    QString linkTo; // the link text, for links
    QString raw;    // the name as the archive stores it
};

// Reads every entry into staging while filling the sets of files, folders and links, then checks
// the whole list against the target and moves it into place. One object serves one archive, since
// its sets are never cleared.
class Unpacking {
  public:
    Unpacking(QString target, UnpackProgress progress, qint64 total)
        : m_target(std::move(target)), m_progress(std::move(progress)), m_total(total) {}

    UnpackResult run(archive* a) {
        // The target must exist first, because the staging folder is made inside it; QTemporaryDir
        // removes that folder, with anything left there, when this object goes.
        if (!QFileInfo(m_target).isDir())
            return fail(QStringLiteral("Zielordner fehlt: ") + m_target);
        // QTemporaryDir replaces the "XXXXXX" with a unique part; the leading dot hides the
        // folder.
        m_staging = std::make_unique<QTemporaryDir>(m_target +
                                                    QStringLiteral("/.Tavelin-entpacken-XXXXXX"));
        if (!m_staging->isValid())
            return fail(QStringLiteral("Zielordner nicht beschreibbar: ") + m_target);
        archive_entry* entry = nullptr;
        for (;;) {
            const int r = archive_read_next_header(a, &entry);
            if (r == ARCHIVE_EOF) break;
            // Warnings are accepted. Only results below ARCHIVE_WARN, failed or fatal, stop the
            // run.
            if (r < ARCHIVE_WARN) return fail(QString::fromLocal8Bit(archive_error_string(a)));
            // Progress is also reported after each data block in writeFile, so a cancel takes
            // effect between blocks, not only between entries.
            if (!reportProgress(a)) return cancelled();
            // A refusal or failure for one entry ends the run with nothing moved, and the staged
            // files vanish with the staging folder.
            if (auto refused = readEntry(a, entry)) return *refused;
        }
        return commit();
    }

  private:
    UnpackResult fail(const QString& message) {
        UnpackResult r;
        r.status = UnpackResult::Status::Failed;
        r.message = message;
        return r;
    }
    UnpackResult cancelled() {
        UnpackResult r;
        r.status = UnpackResult::Status::Cancelled;
        return r;
    }
    UnpackResult refused(const QString& raw) {
        UnpackResult r;
        r.status = UnpackResult::Status::Refused;
        r.refusedEntry = raw;
        return r;
    }

    bool reportProgress(archive* a) {
        if (!m_progress) return true;
        // With -1, archive_filter_bytes counts the bytes taken from the raw source, which is what
        // m_total measures. The clamp keeps a reader that buffers past the end from reporting more
        // than the whole.
        qint64 done = archive_filter_bytes(a, -1);
        if (m_total > 0 && done > m_total) done = m_total;
        return m_progress(done, m_total);
    }

    // Entries are staged under "d", replaced files kept under "e", so no entry name can
    // meet them. (Not QTemporaryDir::filePath: it takes a leading ":" for a resource.)
    QString stagedPath(const QString& rel) const {
        return m_staging->path() + QStringLiteral("/d/") + rel;
    }

    std::optional<UnpackResult> readEntry(archive* a, archive_entry* entry) {
        const QString raw = entryName(entry);
        // An entry with no readable name is treated as a broken archive, not as a refusal.
        if (raw.isEmpty())
            return fail(QStringLiteral("Eintrag ohne Namen: ") +
                        QString::fromLocal8Bit(archive_error_string(a)));
        const std::optional<QString> rel = safeRelative(raw);
        if (!rel) return refused(raw);
        // Nothing may be unpacked through a link of this archive.
        for (const QString& parent : parentsOf(*rel))
            if (m_links.contains(parent)) return refused(raw);

        const QString hard = linkTarget(entry, true);
        if (!hard.isEmpty()) {
            // A hard link repeats a file unpacked before; it becomes a copy of it.
            const std::optional<QString> source = safeRelative(hard);
            // The source must be a file this archive already staged, so a hard link can neither
            // point outside nor at a folder or a link.
            if (!source || !m_files.contains(*source)) return refused(raw);
            // It is copied rather than linked in staging, so the target receives an ordinary file.
            if (!prepareSlot(*rel) || !QFile::copy(stagedPath(*source), stagedPath(*rel)))
                return fail(QStringLiteral("Kann nicht schreiben: ") + *rel);
            remember(*rel, Kind::File, QString(), raw);
            return std::nullopt;
        }
        switch (archive_entry_filetype(entry)) {
        case AE_IFDIR:
            // A folder may repeat an earlier folder entry but may not reuse the name of a file or
            // link.
            if (m_files.contains(*rel) || m_links.contains(*rel)) return refused(raw);
            remember(*rel, Kind::Folder, QString(), raw);
            return std::nullopt;
        case AE_IFLNK: {
            const QString to = linkTarget(entry, false);
            // Only the destination is validated here; commit creates the link with its original
            // text.
            if (!linkDestination(*rel, to)) return refused(raw);
            if (m_files.contains(*rel) || m_folders.contains(*rel)) return refused(raw);
            remember(*rel, Kind::Link, to, raw);
            return std::nullopt;
        }
        case AE_IFREG:
            return writeFile(a, *rel, raw);
        default:
            return std::nullopt; // devices, pipes and sockets have no place in a supplement
        }
    }

    // A file entry may repeat an earlier name (the later one wins); it may not take the
    // place of a folder or a link of this archive.
    bool prepareSlot(const QString& rel) {
        if (m_folders.contains(rel) || m_links.contains(rel)) return false;
        // A path below a staged file ("f/x" after file "f") is refused, since "f" cannot be both.
        // mkpath then creates the staging folders above the file.
        for (const QString& parent : parentsOf(rel))
            if (m_files.contains(parent)) return false;
        return QDir().mkpath(QFileInfo(stagedPath(rel)).path());
    }

    std::optional<UnpackResult> writeFile(archive* a, const QString& rel, const QString& raw) {
        if (m_folders.contains(rel) || m_links.contains(rel)) return refused(raw);
        if (!prepareSlot(rel)) return refused(raw);
        QFile out(stagedPath(rel));
        // Truncate makes a repeated name replace the earlier staged content rather than mix with
        // it.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("Kann nicht schreiben: ") + rel);
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int r = archive_read_data_block(a, &block, &size, &offset);
            if (r == ARCHIVE_EOF) break;
            if (r < ARCHIVE_WARN) return fail(QString::fromLocal8Bit(archive_error_string(a)));
            // For a sparse entry the block offset jumps ahead, and the write position is moved
            // there before the block is written.
            if (offset != out.pos() && !out.seek(offset)) // sparse entries
                return fail(QStringLiteral("Kann nicht schreiben: ") + rel);
            if (out.write(static_cast<const char*>(block), static_cast<qint64>(size)) !=
                static_cast<qint64>(size))
                return fail(QStringLiteral("Kann nicht schreiben: ") + rel);
            if (!reportProgress(a)) return cancelled();
        }
        // The flush happens before the file counts as staged, so a write error from a full disk
        // fails here, not as a short file later.
        if (!out.flush()) return fail(QStringLiteral("Kann nicht schreiben: ") + rel);
        out.close();
        remember(rel, Kind::File, QString(), raw);
        return std::nullopt;
    }

    void remember(const QString& rel, Kind kind, const QString& linkTo, const QString& raw) {
        if (kind == Kind::File) m_files.insert(rel);
        if (kind == Kind::Folder) m_folders.insert(rel);
        if (kind == Kind::Link) m_links.insert(rel);
        // m_order maps a path to its index in m_entries. The first occurrence fixes the position
        // and a later one overwrites the record there, so "a" read twice yields one entry with the
        // later data.
        if (!m_order.contains(rel)) {
            m_order.insert(rel, m_entries.size());
            m_entries.push_back(Staged{rel, kind, linkTo, raw});
        } else {
            m_entries[m_order.value(rel)] = Staged{rel, kind, linkTo, raw};
        }
    }

    bool isLinkOnDisk(const QString& rel) const {
        // Asks the target folder as it is now; isSymLink also holds for a link whose destination
        // is missing.
        return QFileInfo(m_target + QLatin1Char('/') + rel).isSymLink();
    }

    // Checks the whole archive against the target folder before anything is moved: no
    // entry goes through a link (of the archive or already in the folder), no link is
    // led out of the folder through another link, and no entry takes a folder's place.
    std::optional<UnpackResult> checkAgainstTarget() {
        for (const Staged& s : m_entries) {
            // Unlike the check in readEntry, this sees links that come after the entry in the
            // archive and links already present in the target folder.
            for (const QString& parent : parentsOf(s.rel))
                if (m_links.contains(parent) || isLinkOnDisk(parent)) return refused(s.raw);
            const QFileInfo there(m_target + QLatin1Char('/') + s.rel);
            // A file or link may not replace a real folder. A symbolic link to a folder is not
            // treated as one here and may be replaced.
            if (s.kind != Kind::Folder && there.isDir() && !there.isSymLink())
                return fail(QStringLiteral("Ordner im Weg: ") + s.rel);
            // A folder entry may sit on an existing folder, or on a link to one since isDir
            // follows links, but not on a file.
            if (s.kind == Kind::Folder && there.exists() && !there.isDir())
                return fail(QStringLiteral("Datei im Weg: ") + s.rel);
            if (s.kind == Kind::Link) {
                // The dereference holds because every staged link passed linkDestination in
                // readEntry. The same test there also means no ".." below empties `walk`.
                const QString dest = *linkDestination(s.rel, s.linkTo);
                // Repeats linkDestination step by step. No point passed on the way may be a link,
                // since the file system would follow it and the checked destination would no
                // longer hold. For "a/l" pointing to "b/c" while "a/b" is a link, the step "a/b"
                // refuses the entry.
                QStringList walk = components(s.rel);
                walk.removeLast();
                for (const QString& c : components(s.linkTo)) {
                    if (c == QLatin1String(".."))
                        walk.removeLast();
                    else if (c != QLatin1String("."))
                        walk << c;
                    const QString step = walk.join(QLatin1Char('/'));
                    if (!step.isEmpty() && step != dest &&
                        (m_links.contains(step) || isLinkOnDisk(step)))
                        return refused(s.raw);
                }
            }
        }
        return std::nullopt;
    }

    // Moves staged entries into place in archive order. Every change is recorded in
    // createdFolders, placed and replaced, so rollBack can reverse exactly what this run did.
    UnpackResult commit() {
        if (auto problem = checkAgainstTarget()) return *problem;
        const QString aside = m_staging->path() + QStringLiteral("/e");
        QStringList createdFolders;
        QStringList placed;
        QList<QPair<QString, QString>> replaced; // target path, saved copy
        auto rollBack = [&](const QString& message) {
            // Placed entries are removed newest first and replaced originals renamed back. Created
            // folders then go in reverse order of creation, deepest first; rmdir only removes
            // empty ones.
            for (auto it = placed.crbegin(); it != placed.crend(); ++it)
                QFile::remove(*it);
            for (const auto& [path, saved] : replaced)
                QFile::rename(saved, path);
            for (auto it = createdFolders.crbegin(); it != createdFolders.crend(); ++it)
                QDir().rmdir(*it);
            return fail(message);
        };
        auto makeFolder = [&](const QString& rel) {
            // Creates each missing level from the top down and records it, so a rollback removes
            // only folders this run made.
            QStringList parts = parentsOf(rel);
            parts << rel;
            for (const QString& part : parts) {
                const QString path = m_target + QLatin1Char('/') + part;
                if (QFileInfo(path).isDir()) continue;
                if (!QDir().mkdir(path)) return false;
                createdFolders << path;
            }
            return true;
        };
        UnpackResult result;
        int n = 0;
        for (const Staged& s : m_entries) {
            const QString path = m_target + QLatin1Char('/') + s.rel;
            if (s.kind == Kind::Folder) {
                if (!makeFolder(s.rel))
                    return rollBack(QStringLiteral("Kann Ordner nicht anlegen: ") + s.rel);
                continue;
            }
            const QStringList parents = parentsOf(s.rel);
            // Only the direct parent is passed, because makeFolder adds the levels above it.
            if (!parents.isEmpty() && !makeFolder(parents.last()))
                return rollBack(QStringLiteral("Kann Ordner nicht anlegen: ") + parents.last());
            const QFileInfo there(path);
            // exists() follows a link and is false for one whose destination is missing, so
            // isSymLink is needed too, or such a link would block the rename.
            if (there.exists() || there.isSymLink()) {
                if (!QDir().mkpath(aside)) return rollBack(QStringLiteral("Kann nicht schreiben"));
                // Saved copies are numbered by a counter, so two replaced files with the same name
                // in different folders cannot meet under "e".
                const QString saved = aside + QLatin1Char('/') + QString::number(n++);
                if (!QFile::rename(path, saved))
                    return rollBack(QStringLiteral("Kann nicht ersetzen: ") + s.rel);
                replaced << qMakePair(path, saved);
            }
            const bool done = s.kind == Kind::File ? QFile::rename(stagedPath(s.rel), path)
                                                   : QFile::link(s.linkTo, path);
            if (!done) return rollBack(QStringLiteral("Kann nicht schreiben: ") + s.rel);
            placed << path;
            result.written << s.rel;
        }
        // The replaced originals stay under "e" in staging and go when the staging folder is
        // removed.
        result.status = UnpackResult::Status::Done;
        return result;
    }

    QString m_target;
    UnpackProgress m_progress;
    qint64 m_total = 0;
    std::unique_ptr<QTemporaryDir> m_staging;
    QSet<QString> m_files, m_folders, m_links;
    QHash<QString, qsizetype> m_order;
    QList<Staged> m_entries;
};

// libarchive turns the names of 7-Zip entries (UTF-16) and of old ZIP entries into the
// character set of the current locale; under the C locale a name with an umlaut would be
// lost. The reading thread uses a UTF-8 locale for the time of the unpacking.
class Utf8Names {
  public:
    // uselocale acts on the calling thread only and returns the previous locale, which the
    // destructor restores. Without a "C.UTF-8" locale nothing changes and names fall back as
    // entryName does.
    Utf8Names() : m_utf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
        if (m_utf8) m_previous = uselocale(m_utf8);
    }
    ~Utf8Names() {
        if (m_utf8) {
            uselocale(m_previous);
            freelocale(m_utf8);
        }
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

  private:
    locale_t m_utf8;
    locale_t m_previous = nullptr;
};

Reader newReader() {
    // The unique_ptr frees the reader with archive_read_free on every return path.
    Reader a(archive_read_new(), &archive_read_free);
    // ZIP (also behind a self-extractor's stub) and 7-Zip; nothing else is a supplement.
    archive_read_support_format_zip(a.get());
    archive_read_support_format_7zip(a.get());
    return a;
}

// The status stays at its default, Failed.
UnpackResult openFailed(archive* a) {
    UnpackResult r;
    r.message = QString::fromLocal8Bit(archive_error_string(a));
    return r;
}

} // namespace

UnpackResult unpackSupplement(const QString& archivePath, const QString& targetFolder,
                              const UnpackProgress& progress) {
    // Declared before the reader, so the UTF-8 locale is in force while the reader exists, and the
    // reader is freed before the locale is restored.
    Utf8Names names;
    Reader a = newReader();
    const QByteArray path = QFile::encodeName(archivePath);
    // The file is read in blocks of 64 KiB.
    if (archive_read_open_filename(a.get(), path.constData(), 64 * 1024) != ARCHIVE_OK)
        return openFailed(a.get());
    // The archive file's size is the total given to the progress callback.
    Unpacking unpacking(targetFolder, progress, QFileInfo(archivePath).size());
    return unpacking.run(a.get());
}

UnpackResult unpackSupplementMemory(const QByteArray& data, const QString& targetFolder,
                                    const UnpackProgress& progress) {
    Utf8Names names;
    Reader a = newReader();
    // The reader reads `data` in place; the reference stays valid for the whole call.
    if (archive_read_open_memory(a.get(), data.constData(), static_cast<size_t>(data.size())) !=
        ARCHIVE_OK)
        return openFailed(a.get());
    Unpacking unpacking(targetFolder, progress, data.size());
    return unpacking.run(a.get());
}

UnpackResult ArchiveUnpacker::unpack(const QString& archivePath, const QString& targetFolder,
                                     const UnpackProgress& progress) {
    // Forwards to unpackSupplement unchanged.
    return unpackSupplement(archivePath, targetFolder, progress);
}
