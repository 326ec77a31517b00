// The Info dialog's text; see InfoText.h.
#include "text/dialogs/InfoText.h"
#include <QRegularExpression>

namespace {
const QString kLf = QStringLiteral("\n");
const QString kCrLf = QStringLiteral("\r\n");
const QString kNotFound = QStringLiteral(" Nicht gefunden!");
} // namespace

QString infoProductLine(const QString& productName, int major, int minor, int revision) {
    return productName +
           QStringLiteral("  V. %1.%2.%3  Vollversion ").arg(major).arg(minor).arg(revision);
}

QString groupedNumber(qint64 value, QChar groupSeparator) {
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    // Separators are inserted from the right every three digits, stopping before the first digit.
    // 2441 gives "2.441", and 1234567 gives "1.234.567".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, groupSeparator);
    return negative ? u'-' + digits : digits;
}

QString infoSizeText(qint64 bytes, QChar groupSeparator) {
    // Adding 512 rounds to the nearest kilobyte, halves upwards: 1535 bytes give 1 KB and 1536
    // bytes give 2 KB.
    const qint64 kilobytes = (bytes + 512) / 1024;
    const QString figure = groupedNumber(kilobytes, groupSeparator) + QStringLiteral(" KB");
    // A result of 0 KB, for example 300 bytes, also shows the byte count.
    if (kilobytes != 0) return figure;
    return figure + QStringLiteral(" (") + QString::number(bytes) + QStringLiteral(" Byte)");
}

QString infoDateText(const QDateTime& modified) {
    // The table is indexed by dayOfWeek minus one, since Qt numbers Monday 1 through Sunday 7.
    static const char* const days[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const QDate date = modified.date();
    // An invalid date gives empty text instead of indexing the table with an invalid weekday.
    if (!date.isValid()) return {};
    return QString::fromLatin1(days[date.dayOfWeek() - 1]) + u' ' +
           modified.toString(QStringLiteral("dd.MM.yyyy  HH:mm"));
}

QString infoReplacementPath(const QString& programFolder, int kind) {
    static const char* const names[] = {"TIPP_DES_TAGES.TXT", "TIPP_DES_TAGES.RTF",
                                        "TIPP_DES_TAGES.HTM"};
    // Kinds outside 1..3 fall back to the text file's name.
    const int index = kind >= 1 && kind <= 3 ? kind - 1 : 0;
    return programFolder + u'/' + QString::fromLatin1(names[index]);
}

QString infoFileLine(int kind, const QString& remembered, const QString& programFolder,
                     const InfoFileLookup& lookup, QChar groupSeparator) {
    QString entry = remembered;
    // The remembered path is tried first, then the kind's standard file. Whichever lookup answers
    // decides the entry that is shown.
    std::optional<InfoFileFacts> facts = lookup(entry);
    if (!facts) {
        entry = infoReplacementPath(programFolder, kind);
        facts = lookup(entry);
    }
    QString size, date;
    if (facts) {
        size = infoSizeText(facts->size, groupSeparator);
        date = infoDateText(facts->modified);
    } else {
        // If neither is found, the replacement path is shown with the note, and size and date stay
        // empty, so the line keeps its two-blank gaps.
        entry += kNotFound;
    }
    return QString::number(kind) + QStringLiteral("  ") + entry + QStringLiteral("  ") + size +
           QStringLiteral("  ") + date + kCrLf;
}

bool isSupplementArchiveName(const QString& fileName) {
    // The pattern is built once and must match the whole name, so the name has to end in ".exe".
    static const QRegularExpression pattern(
        QRegularExpression::wildcardToRegularExpression(QStringLiteral("*beilage*entpacken*.exe")),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

QString firstSupplementArchive(const QStringList& fileNames) {
    for (const QString& name : fileNames)
        if (isSupplementArchiveName(name)) return name;
    return {};
}

QString infoSupplementHint(const QString& archiveName) {
    if (archiveName.isEmpty()) return {};
    // The hint starts with CR LF; after a file line that already ends in CR LF, this leaves a
    // blank line before it.
    return kCrLf + QStringLiteral("Es ist eine Datei zum Entpacken im Ordner. ") + kCrLf +
           QStringLiteral("Siehe im Menü unter Datei > Öffnen, Dateityp *.exe: ") + kCrLf +
           archiveName;
}

QString infoText(const InfoFacts& f) {
    QString text;
    text += QStringLiteral("Produktname: ") + kLf +
            infoProductLine(f.productName, f.major, f.minor, f.revision) + kLf + kLf;
    text += QStringLiteral("AD, Anno Domini, im Jahre des Herrn, 2002 n. Chr.") + kLf + kLf;
    text += QStringLiteral("Verzeichnis: ") + kLf + f.executablePath + kLf + kLf;
    text += QStringLiteral("Copyright © 2002 ") + f.companyName + kLf + kLf;
    text += QStringLiteral("Dieses Tavelin begrüßt mit einem zufällig gelosten Wort oder Satz. "
                           "Mit einem Symbol in Autostart (Einstellung siehe Menü Bearbeiten) "
                           "wird dieses Programm mit jedem Computer-Neustart gestartet.") +
            kLf + kLf;
    text += QStringLiteral("Als Beilage gibt es Auszüge aus der Bibel, nach der Übersetzung "
                           "Martin Luthers in der revidierten Fassung von 1912.") +
            kLf + kLf;
    text += QStringLiteral("Datei, Dateigröße, letzte Änderung: ") + kLf;
    // The lines are appended without separators, because each line from infoFileLine already ends
    // in CR LF.
    for (const QString& line : f.fileLines)
        text += line;
    text += infoSupplementHint(f.supplementArchive);
    return text;
}
