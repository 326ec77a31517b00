#pragma once
// The name of the backup folder made before unpacking a supplement, from the moment of
// the backup: "Tavelin_Sicherungskopie Mo 01-07-2002 14.05.33".
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace files {

// The weekday is the locale's abbreviation without a closing point ("Mo", not "Mo.").
QString backupFolderName(const QString& productName, const QDateTime& when, const QLocale& locale);
// The backup folder inside the program folder.
QString backupFolderPath(const QString& programFolder, const QString& folderName);

} // namespace files
