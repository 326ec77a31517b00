// The backup folder's name; see BackupName.h.
#include "text/files/BackupName.h"

namespace files {

QString backupFolderName(const QString& productName, const QDateTime& when, const QLocale& locale) {
    QString day = locale.dayName(when.date().dayOfWeek(), QLocale::ShortFormat);
    // Some locales end short day names with a point; chopping it gives "Mo" instead of "Mo.".
    if (day.endsWith(QLatin1Char('.'))) day.chop(1);
    // The date uses dashes and the time uses points, so neither adds '/' or ':' to the folder
    // name.
    return productName + QStringLiteral("_Sicherungskopie ") + day + QLatin1Char(' ') +
           when.toString(QStringLiteral("dd-MM-yyyy HH.mm.ss"));
}

QString backupFolderPath(const QString& programFolder, const QString& folderName) {
    return programFolder + QLatin1Char('/') + folderName;
}

} // namespace files
