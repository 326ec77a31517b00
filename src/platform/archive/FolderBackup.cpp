// The backup copy of the program folder; see FolderBackup.h.
#include "platform/archive/FolderBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

BackupResult backupProgramFolder(const QString& programFolder, const QString& backupFolder) {
    BackupResult result;
    result.folderCreated = QDir().mkdir(backupFolder);
    const bool folderThere = QFileInfo(backupFolder).isDir();
    const QFileInfoList files =
        QDir(programFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString target = backupFolder + QLatin1Char('/') + file.fileName();
        if (!folderThere) {
            result.failed << file.fileName();
            continue;
        }
        // Copy beside the target, then replace it, so a failed copy keeps the old one.
        const QString temp = target + QStringLiteral(".tavelin-kopie");
        QFile::remove(temp);
        if (QFile::copy(file.filePath(), temp) &&
            (!QFileInfo::exists(target) || QFile::remove(target)) && QFile::rename(temp, target))
            ++result.copied;
        else {
            QFile::remove(temp);
            result.failed << file.fileName();
        }
    }
    return result;
}
