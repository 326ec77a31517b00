#pragma once
// The text of the Info dialog, piece by piece: product line, program path, the three
// remembered verse files with size and date, and the hint at a supplement archive
// waiting in the program folder. Everything the text shows is passed in, so the
// pieces are the same in the program, the driver and the tests.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// "Tavelin  V. 1.1.35  Vollversion " (with its final blank).
QString infoProductLine(const QString& productName, int major, int minor, int revision);

// A whole number with its thousands grouped: 2441 gives "2.441".
QString groupedNumber(qint64 value, QChar groupSeparator = u'.');

// "2.441 KB"; a size under half a kilobyte shows its bytes: "0 KB (300 Byte)". The
// kilobytes are rounded, halves upwards, as the number format of the original did.
QString infoSizeText(qint64 bytes, QChar groupSeparator = u'.');

// "Mo 13.12.2026  03:41": German weekday abbreviation, date, two blanks, 24-hour time.
QString infoDateText(const QDateTime& modified);

// What the dialog knows of one remembered file.
struct InfoFileFacts {
    qint64 size = 0;
    QDateTime modified;
};
using InfoFileLookup = std::function<std::optional<InfoFileFacts>(const QString& path)>;

// The standard verse file of window kind 1 (text), 2 (RTF) or 3 (HTML), the
// replacement for a remembered file that is gone.
QString infoReplacementPath(const QString& programFolder, int kind);

// The line of window kind i (1..3): "i  entry  size  date" and CR LF. The entry is the
// remembered path, else the standard verse file of the kind, else that path with
// " Nicht gefunden!" and no size or date. lookup says whether a path is an existing
// file and gives its facts.
QString infoFileLine(int kind, const QString& remembered, const QString& programFolder,
                     const InfoFileLookup& lookup, QChar groupSeparator = u'.');

// Whether a file name is a supplement archive ("*beilage*entpacken*.exe", any case),
// and the first such name of a folder listing ("" when there is none).
bool isSupplementArchiveName(const QString& fileName);
QString firstSupplementArchive(const QStringList& fileNames);

// The hint at a waiting supplement archive, "" when there is none.
QString infoSupplementHint(const QString& archiveName);

struct InfoFacts {
    QString productName;
    int major = 0, minor = 0, revision = 0;
    QString executablePath; // the running program
    QString companyName;
    QStringList fileLines;     // the three lines of infoFileLine
    QString supplementArchive; // the first archive's name, or ""
};

// The whole text of the dialog.
QString infoText(const InfoFacts& facts);
