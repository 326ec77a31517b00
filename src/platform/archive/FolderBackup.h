#pragma once
// The backup copy made before unpacking: every file of the program folder (not its
// subfolders, so earlier backups are not copied again) into a backup folder inside it.
#include <QString>
#include <QStringList>

struct BackupResult {
    bool folderCreated = false; // false when it existed already (the copy goes into it)
    int copied = 0;
    QStringList failed; // file names that could not be copied
    bool ok() const { return failed.isEmpty() && copied >= 0; }
};

// Files that exist in the backup folder are replaced. When the folder can neither be
// created nor exists, nothing is copied and every file is named in failed.
BackupResult backupProgramFolder(const QString& programFolder, const QString& backupFolder);
