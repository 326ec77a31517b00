/*
 * Answers yes-or-no questions about paths and writes whole files, using Qt's file classes and
 * keeping no state between calls. The existence checks accept only absolute paths, so an empty or
 * relative path counts as absent, and firstMatch relies on folderExists for the same rule. The
 * read-only checks look at permission bits alone, and writeFileAtomically goes through QSaveFile,
 * so the target holds either the old file or the complete new one.
 */
#include "platform/FileServices.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace Files {

bool fileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A relative path such as "0" is refused here even when a file of that name lies in the
    // current folder.
    return info.isAbsolute() && info.isFile();
}

bool folderExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.isAbsolute() && info.isDir();
}

QString firstMatch(const QString& folder, const QString& pattern) {
    if (!folderExists(folder)) return QString();
    QDir dir(folder);
    dir.setNameFilters({pattern});
    // Hidden files are candidates too; folders and other non-files are not.
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QStringList names = dir.entryList();
    return names.isEmpty() ? QString() : names.first();
}

namespace {
bool noWriteBits(const QFileInfo& info) {
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (info.permissions() & anyWrite) == 0;
}
} // namespace

bool markedReadOnly(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && noWriteBits(info);
}

bool folderMarkedReadOnly(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && noWriteBits(info);
}

QString join(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Files
