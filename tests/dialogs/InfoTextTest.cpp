// The Info dialog's text and the settings listing, from facts passed in.
#include "text/dialogs/InfoText.h"
#include "text/dialogs/SettingsListing.h"
#include <QMap>
#include <gtest/gtest.h>

namespace {

// The version is joined as major.minor.revision, with two spaces on each side of it and a trailing
// space after Vollversion.
TEST(InfoText, ProductLine) {
    EXPECT_EQ(infoProductLine(QStringLiteral("Tavelin"), 1, 1, 35),
              QStringLiteral("Tavelin  V. 1.1.35  Vollversion "));
    EXPECT_EQ(infoProductLine(QStringLiteral("Tavelin"), 2, 0, 0),
              QStringLiteral("Tavelin  V. 2.0.0  Vollversion "));
}

TEST(InfoText, SizeText) {
    // Kilobytes are bytes / 1024 rounded half up: 511 gives 0.499 and so 0, 512 gives 0.5 and so
    // 1, and 999,999 gives 976.56 and so 977. The byte count in parentheses appears only when the
    // rounded value is 0.
    struct Case {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 KB (0 Byte)"},     {300, "0 KB (300 Byte)"},
        {511, "0 KB (511 Byte)"}, {512, "1 KB"},
        {1024, "1 KB"},           {999'999, "977 KB"},
        {1'000'000, "977 KB"},    {1'024'000, "1.000 KB"},
        {2'500'000, "2.441 KB"},  {1'073'741'824, "1.048.576 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(infoSizeText(c.bytes), QString::fromUtf8(c.text));
    }
    // The grouping character is the caller's (the user's locale).
    EXPECT_EQ(infoSizeText(2'500'000, u','), QStringLiteral("2,441 KB"));
    // The sign stays before the grouped digits; the default grouping character is a dot.
    EXPECT_EQ(groupedNumber(-1234567), QStringLiteral("-1.234.567"));
}

// The format is a two-letter German weekday, dd.MM.yyyy, two spaces and HH:mm. Seconds are cut
// off, not rounded (03:41:59 shows 03:41), and an invalid date gives an empty string.
TEST(InfoText, DateText) {
    EXPECT_EQ(infoDateText(QDateTime(QDate(2026, 12, 13), QTime(3, 41, 59))),
              QStringLiteral("So 13.12.2026  03:41"));
    EXPECT_EQ(infoDateText(QDateTime(QDate(2002, 1, 7), QTime(23, 5))),
              QStringLiteral("Mo 07.01.2002  23:05"));
    EXPECT_EQ(infoDateText(QDateTime()), QString());
}

// A small disk of facts: what the lookup says exists.
InfoFileLookup disk(QMap<QString, InfoFileFacts> files) {
    // The map is captured by value, so the lookup stays usable after the argument is gone; a path
    // not in it reads as a missing file.
    return [files](const QString& path) -> std::optional<InfoFileFacts> {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return *it;
    };
}

TEST(InfoText, FileLines) {
    const QDateTime when(QDate(2026, 12, 11), QTime(9, 30));
    const QString prog = QStringLiteral("/opt/Tavelin");
    // Only these three paths exist; every other path, including the standard TXT and RTF files,
    // reads as missing.
    const auto lookup = disk({
        {QStringLiteral("/home/a/klein.txt"), {300, when}},
        {QStringLiteral("/home/a/gross.rtf"), {2'500'000, when}},
        {QStringLiteral("/opt/Tavelin/TIPP_DES_TAGES.HTM"), {2048, when}},
    });
    // kind picks the standard file's extension when the remembered file is missing: 1 gives TXT, 2
    // gives RTF, 3 gives HTM.
    struct Case {
        int kind;
        const char* remembered;
        const char* line;
    } cases[] = {
        {1, "/home/a/klein.txt", "1  /home/a/klein.txt  0 KB (300 Byte)  Fr 11.12.2026  09:30\r\n"},
        {2, "/home/a/gross.rtf", "2  /home/a/gross.rtf  2.441 KB  Fr 11.12.2026  09:30\r\n"},
        // Gone, and the standard verse file of the kind is there: it takes the place.
        {3, "/home/a/weg.htm",
         "3  /opt/Tavelin/TIPP_DES_TAGES.HTM  2 KB  Fr 11.12.2026  09:30\r\n"},
        // Gone, no setting, and no standard file either.
        {2, " Nicht gefunden!", "2  /opt/Tavelin/TIPP_DES_TAGES.RTF Nicht gefunden!    \r\n"},
        {1, "/home/a/weg.txt", "1  /opt/Tavelin/TIPP_DES_TAGES.TXT Nicht gefunden!    \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        // A found file's line is kind, path, size text and date text, each pair joined by two
        // spaces, then CRLF. A missing fallback gives its path, one space, Nicht gefunden! and
        // four spaces.
        EXPECT_EQ(infoFileLine(c.kind, QString::fromUtf8(c.remembered), prog, lookup),
                  QString::fromUtf8(c.line));
    }
}

// A name matches when it ends in .exe, in any letter case, and contains beilage before entpacken
// with anything or nothing between; the reversed order and a trailing .txt fail.
TEST(InfoText, SupplementArchive) {
    EXPECT_TRUE(isSupplementArchiveName(QStringLiteral("Bibel-Beilage zum Entpacken.exe")));
    EXPECT_TRUE(isSupplementArchiveName(QStringLiteral("beilageentpacken.EXE")));
    EXPECT_FALSE(isSupplementArchiveName(QStringLiteral("entpacken beilage.exe")));
    EXPECT_FALSE(isSupplementArchiveName(QStringLiteral("beilage entpacken.exe.txt")));
    // firstSupplementArchive keeps list order and returns the earliest match, or an empty string
    // when none matches.
    EXPECT_EQ(
        firstSupplementArchive({QStringLiteral("a.txt"), QStringLiteral("1 beilage entpacken.exe"),
                                QStringLiteral("2 beilage entpacken.exe")}),
        QStringLiteral("1 beilage entpacken.exe"));
    EXPECT_EQ(firstSupplementArchive({QStringLiteral("a.txt")}), QString());
    EXPECT_EQ(infoSupplementHint(QString()), QString());
    // The hint starts with CRLF, so it follows the last file line after a blank line, and it ends
    // with the archive name without a line break.
    EXPECT_EQ(infoSupplementHint(QStringLiteral("x beilage entpacken.exe")),
              QStringLiteral("\r\nEs ist eine Datei zum Entpacken im Ordner. \r\n"
                             "Siehe im Menü unter Datei > Öffnen, Dateityp *.exe: \r\n"
                             "x beilage entpacken.exe"));
}

TEST(InfoText, WholeText) {
    InfoFacts f;
    f.productName = QStringLiteral("Tavelin");
    f.major = 1;
    f.minor = 1;
    f.revision = 35;
    f.executablePath = QStringLiteral("/opt/Ta velin/Tavelin");
    f.companyName = QStringLiteral("Tavelin-Werkstatt");
    f.fileLines = {QStringLiteral("1  a\r\n"), QStringLiteral("2  b\r\n"),
                   QStringLiteral("3  c\r\n")};
    const QString text = infoText(f);
    // Headings and their values are separated by plain newlines, with a blank line between
    // sections, while the file lines keep their own CRLF; a space in the executable path is kept
    // as it is.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Produktname: \nTavelin  V. 1.1.35  Vollversion \n\n"
                                       "AD, Anno Domini, im Jahre des Herrn, 2002 n. Chr.\n\n"
                                       "Verzeichnis: \n/opt/Ta velin/Tavelin\n\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("2002 Tavelin-Werkstatt\n\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Dieses Tavelin begrüßt mit einem zufällig gelosten Wort oder Satz. Mit einem Symbol in "
        "Autostart (Einstellung siehe Menü Bearbeiten) wird dieses Programm mit jedem "
        "Computer-Neustart gestartet.\n\n")));
    // Without an archive the text ends after the third file line.
    EXPECT_TRUE(text.endsWith(
        QStringLiteral("Datei, Dateigröße, letzte Änderung: \n1  a\r\n2  b\r\n3  c\r\n")));
    f.supplementArchive = QStringLiteral("beilage entpacken.exe");
    EXPECT_TRUE(
        infoText(f).endsWith(QStringLiteral("3  c\r\n\r\nEs ist eine Datei zum Entpacken im "
                                            "Ordner. \r\nSiehe im Menü unter Datei > Öffnen, "
                                            "Dateityp *.exe: \r\nbeilage entpacken.exe")));
}

// Each pair becomes key = value and CRLF, in the given order; an empty value leaves key = with
// nothing after it. The message adds a blank line and the question, and asks only when there is at
// least one pair; otherwise it reports that none were found.
TEST(SettingsListing, ListsEveryOptionAndAsks) {
    const SettingPairs none;
    EXPECT_EQ(settingsListing(none), QString());
    EXPECT_EQ(settingsMessage(none), QStringLiteral("keine Einstellungen gefunden"));
    EXPECT_FALSE(settingsMessageAsks(none));

    const SettingPairs some = {{QStringLiteral("Musik Ein/Aus"), QStringLiteral("1")},
                               {QStringLiteral("<>Nächster Vers"), QStringLiteral("")},
                               {QStringLiteral("FensterPosHöhe"), QStringLiteral("6540")}};
    EXPECT_EQ(settingsListing(some), QStringLiteral("Musik Ein/Aus = 1\r\n<>Nächster Vers = \r\n"
                                                    "FensterPosHöhe = 6540\r\n"));
    EXPECT_EQ(settingsMessage(some), QStringLiteral("Musik Ein/Aus = 1\r\n<>Nächster Vers = \r\n"
                                                    "FensterPosHöhe = 6540\r\n\r\n"
                                                    "Einstellungen löschen?"));
    EXPECT_TRUE(settingsMessageAsks(some));
}

} // namespace
