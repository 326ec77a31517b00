// The settings store's file handling: reading at start, keeping a broken file aside,
// replacing the file atomically on every write. The file's format is in SettingsFile.
#include "platform/SettingsStore.h"

#include "SettingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <locale.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using SettingsFile::Contents;
using SettingsFile::ParseResult;
using SettingsFile::Section;
using SettingsFile::SkippedLine;

// The name for the copy of an unreadable file: the time of the start, and a counter
// when a copy of that second exists already, so no earlier copy is ever replaced.
QString freeAsidePath(const QString& path) {
    const QString base =
        path + ".unreadable-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + '-' + QString::number(n);
    return candidate;
}

// The store's folder, locked with flock(2) for as long as the object lives. Every write
// holds the lock exclusively, so a temporary file of ours found while the lock can be
// had belongs to a writer that is gone (the kernel drops the lock of a killed process).
// The folder itself carries the lock, so no lock file sits beside the store.
class FolderLock {
  public:
    FolderLock(const QString& folder, bool wait) {
        fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        int r;
        do
            r = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
        while (r != 0 && errno == EINTR);
        locked = r == 0;
    }
    ~FolderLock() {
        if (fd >= 0) ::close(fd); // closing drops the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return locked; }

  private:
    int fd = -1;
    bool locked = false;
};

// QSaveFile writes beside the file, to "<name>.XXXXXX" (six letters), and renames that
// over the file on commit. A process killed in between leaves it behind. Only when no
// other instance is writing (the lock is free at once) are such files removed; a
// start beside a writing instance leaves them to the next start.
void removeUnfinishedWrites(const QString& folder, const QString& fileName) {
    if (!QFileInfo(folder).isDir()) return;
    const FolderLock lock(folder, false);
    if (!lock.held()) return;
    const QRegularExpression ours(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(fileName) + "\\.[A-Za-z0-9]{6}"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ours.match(name).hasMatch()) continue;
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink() || !info.isFile()) continue;
        QFile::remove(info.filePath());
    }
}

} // namespace

struct SettingsStore::Impl {
    QString folder;
    QString path;
    Contents contents;
    // The file could not be read completely, so it is kept aside before the first write.
    bool broken = false;
    QList<qsizetype> skippedLines;
    // The broken file could not even be opened: it is moved aside, not copied.
    bool unopenable = false;
    bool keptAside = false;
    QString asidePath;
    // A write failed, so the file no longer matches memory; the next write retries even
    // when it changes nothing.
    bool dirty = false;

    bool keepBrokenFileAside() {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
        if (QFileInfo::exists(asidePath)) asidePath = freeAsidePath(path);
        const bool ok = unopenable ? QFile::rename(path, asidePath) : QFile::copy(path, asidePath);
        if (!ok)
            std::fprintf(stderr,
                         "Tavelin: Die unlesbare Einstellungsdatei „%s“ konnte nicht nach "
                         "„%s“ gesichert werden; sie bleibt unverändert, Einstellungen "
                         "werden nicht gespeichert.\n",
                         qUtf8Printable(path), qUtf8Printable(asidePath));
        return ok;
    }

    bool save() {
        if (!QDir().mkpath(folder)) return false;
        if (broken && !keptAside) {
            if (!keepBrokenFileAside()) return false;
            keptAside = true;
        }
        const FolderLock lock(folder, true);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        const QByteArray data = SettingsFile::serialize(contents);
        if (file.write(data) != data.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }

    bool commit() {
        dirty = !save();
        return !dirty;
    }
};

SettingsStore::SettingsStore(const QString& folder, const QString& application)
    : d(std::make_shared<Impl>()) {
    d->folder = folder;
    d->path = QDir(folder).filePath(application + ".conf");
    removeUnfinishedWrites(folder, application + ".conf");
    const QFileInfo info(d->path);
    if (!info.exists()) return;

    QString error;
    QList<SkippedLine> skipped;
    QFile file(d->path);
    if (!file.open(QIODevice::ReadOnly)) {
        d->unopenable = true;
        error = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            d->unopenable = true;
            error = file.errorString();
        } else {
            ParseResult r = SettingsFile::parse(bytes);
            error = r.error;
            d->contents = std::move(r.contents);
            skipped = std::move(r.skipped);
        }
    }
    if (error.isEmpty() && skipped.isEmpty()) return;
    d->broken = true;
    d->asidePath = freeAsidePath(d->path);
    if (error.isEmpty()) {
        // One message for the whole file, however many lines it passes over.
        constexpr qsizetype named = 3;
        QStringList lines;
        for (qsizetype i = 0; i < qMin(named, skipped.size()); ++i)
            lines << QStringLiteral("Zeile %1 „%2“ (%3)")
                         .arg(skipped[i].number)
                         .arg(skipped[i].text, skipped[i].why);
        QString list = lines.join(QStringLiteral(", "));
        if (skipped.size() > named)
            list += QStringLiteral(" und %1 weitere").arg(skipped.size() - named);
        for (const SkippedLine& line : skipped)
            d->skippedLines.append(line.number);
        std::fprintf(
            stderr,
            "Tavelin: In der Einstellungsdatei „%s“ %s übergangen: %s. Alle übrigen "
            "Einstellungen gelten; vor dem ersten Speichern wird die Datei nach „%s“ "
            "kopiert.\n",
            qUtf8Printable(d->path),
            skipped.size() == 1
                ? "ist eine Zeile nicht lesbar und wird"
                : qUtf8Printable(
                      QStringLiteral("sind %1 Zeilen nicht lesbar und werden").arg(skipped.size())),
            qUtf8Printable(list), qUtf8Printable(d->asidePath));
        return;
    }
    std::fprintf(stderr,
                 "Tavelin: Die Einstellungsdatei „%s“ ist nicht lesbar (%s). Es gelten die "
                 "Vorgaben; vor dem ersten Speichern wird die Datei nach „%s“ %s.\n",
                 qUtf8Printable(d->path), qUtf8Printable(error), qUtf8Printable(d->asidePath),
                 d->unopenable ? "verschoben" : "kopiert");
}

QString SettingsStore::filePath() const {
    return d->path;
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& def) const {
    const Section* s = d->contents.find(section);
    const QString* v = s ? s->find(key) : nullptr;
    return v ? *v : def;
}

QString SettingsStore::read(const QString& section, const QString& key, double def) const {
    const Section* s = d->contents.find(section);
    const QString* v = s ? s->find(key) : nullptr;
    return v ? *v : ReadingRules::numberText(def);
}

bool SettingsStore::contains(const QString& section, const QString& key) const {
    const Section* s = d->contents.find(section);
    return s && s->find(key);
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    const bool changed = d->contents.obtain(section).set(key, value);
    if (!changed && !d->dirty) return true;
    return d->commit();
}

bool SettingsStore::remove(const QString& section, const QString& key) {
    const Section* s = d->contents.find(section);
    if (!s || !s->find(key)) return false;
    d->contents.obtain(section).remove(key);
    return d->commit();
}

bool SettingsStore::deleteSection(const QString& section) {
    if (!d->contents.erase(section)) return false;
    return d->commit();
}

QList<QPair<QString, QString>> SettingsStore::listSection(const QString& section) const {
    const Section* s = d->contents.find(section);
    return s ? s->pairs : QList<QPair<QString, QString>>();
}

QString SettingsStore::readText(const QString& section, const QString& key,
                                const QString& def) const {
    return read(section, key, def);
}

// An absent key gives the caller's default as it is: turning it into text and back
// would cost nothing under "number", but "strict" reads by the user's number format,
// which need not take the "." of the stored text.
double SettingsStore::readNumber(const QString& section, const QString& key, double def) const {
    return contains(section, key) ? ReadingRules::number(read(section, key, def)) : def;
}

qint64 SettingsStore::readWhole(const QString& section, const QString& key, double def) const {
    return contains(section, key) ? ReadingRules::whole(read(section, key, def))
                                  : ReadingRules::wholeOf(def);
}

std::optional<double> SettingsStore::readStrict(const QString& section, const QString& key,
                                                double def) const {
    if (contains(section, key)) return ReadingRules::strict(read(section, key, def));
    return std::isfinite(def) ? std::optional<double>(def) : std::nullopt;
}

std::optional<qint16> SettingsStore::readStrictInt16(const QString& section, const QString& key,
                                                     double def) const {
    const std::optional<double> v = readStrict(section, key, def);
    if (!v) return std::nullopt;
    const double r = static_cast<double>(ReadingRules::wholeOf(*v));
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<qint16>(r);
}

bool SettingsStore::hadBrokenFile() const {
    return d->broken;
}

QList<qsizetype> SettingsStore::skippedLines() const {
    return d->skippedLines;
}
