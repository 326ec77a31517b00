// The open dialog's filters and checks, the mail address, the backup folder name and
// the launch table.
#include "text/files/BackupName.h"
#include "text/files/LaunchTable.h"
#include "text/files/MailAddress.h"
#include "text/files/OpenRules.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace files;

// nameFilters splits the filter string into description and pattern pairs, and its second
// argument, counted from 1, picks the pair that is put first. With 1 the string's order stays and
// eight pairs come out. With 3 the third pair leads, the first two follow it, and from the fourth
// on the order is unchanged: third.at(3) equals open.at(3).
TEST(OpenRules, EachPairIsANameFilterWithThePreselectedFirst) {
    const QList<NameFilter> open = nameFilters(openFilterString(), 1);
    ASSERT_EQ(open.size(), 8);
    EXPECT_EQ(open.at(0).description, QStringLiteral("Textdatei (*.htm;*.txt;*.rtf)"));
    EXPECT_EQ(open.at(0).patterns, QStringList({"*.htm", "*.txt", "*.rtf"}));
    // qtNameFilter keeps the description with its own semicolon list and adds the patterns again,
    // separated by blanks, in one last pair of parentheses.
    EXPECT_EQ(open.at(0).qtNameFilter(),
              QStringLiteral("Textdatei (*.htm;*.txt;*.rtf) (*.htm *.txt *.rtf)"));
    // A blank inside a pattern becomes "?" in the dialog filter, because the dialog splits
    // patterns at blanks. So "* AT *.*" turns into "*?AT?*.*".
    EXPECT_EQ(open.at(4).qtNameFilter(), QStringLiteral("Altes Testament (* AT *.*) (*?AT?*.*)"));
    EXPECT_EQ(open.at(6).description, QStringLiteral("Texte & Bilder (*entpacken*.exe)"));
    // The start-file string gives seven pairs. Its pattern "* AT*.*" keeps the blank in patterns;
    // only qtNameFilter replaces it.
    EXPECT_EQ(nameFilters(startFileFilterString(), 1).size(), 7);
    EXPECT_EQ(nameFilters(startFileFilterString(), 1).at(4).patterns, QStringList({"* AT*.*"}));

    const QList<NameFilter> third = nameFilters(openFilterString(), 3);
    EXPECT_EQ(third.at(0).description, QStringLiteral("Nur-Textdatei (*.txt)"));
    EXPECT_EQ(third.at(1).description, open.at(0).description);
    EXPECT_EQ(third.at(3).description, open.at(3).description);
}

// matches ignores letter case ("sprueche.TXT" fits the first filter) and must match the whole
// name, so "*.htm" does not take "seite.html". Each blank in filter 4 needs a character of its
// own, so "BibelAT1.txt" fails. Filter 7 takes a name without any dot.
TEST(OpenRules, FilterMatchesAsTheDialogDoes) {
    const QList<NameFilter> f = nameFilters(openFilterString(), 1);
    struct Case {
        int filter;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {0, "sprueche.TXT", true},   {0, "seite.html", false},   {1, "seite.html", true},
        {4, "Bibel AT 1.txt", true}, {4, "BibelAT1.txt", false}, {6, "Tavelin-entpacken.exe", true},
        {6, "entpacken.zip", false}, {7, "ohne", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.at(c.filter).matches(QString::fromUtf8(c.name)), c.match) << c.name;
}

// The refusal is given only when the folder is the program folder and the name is the program name
// with .rtf or .htm, in any letter case. The text names the file in the program name's own
// spelling, even when it was chosen as "TAVELIN.RTF". Another folder, ".html" or another name
// gives no refusal.
TEST(OpenRules, OwnFilesAreRefusedInAnyLetterCase) {
    const QString folder = QStringLiteral("/opt/Tavelin");
    struct Case {
        const char* chosen;
        const char* refusal;
    };
    const Case cases[] = {
        {"/opt/Tavelin/Tavelin.rtf", "Tavelin.rtf = Programmdatei. FEHLER. Andere Datei wählen."},
        {"/opt/Tavelin/TAVELIN.RTF", "Tavelin.rtf = Programmdatei. FEHLER. Andere Datei wählen."},
        {"/OPT/tavelin/tavelin.Htm", "Tavelin.htm = Programmdatei. FEHLER. Andere Datei wählen."},
        {"/home/u/Tavelin.htm", nullptr},
        {"/opt/Tavelin/Tavelin.html", nullptr},
        {"/opt/Tavelin/sprueche.rtf", nullptr},
    };
    for (const Case& c : cases) {
        // ownFileRefusal returns an optional text that is empty when the file may be opened.
        const auto r =
            ownFileRefusal(QString::fromUtf8(c.chosen), folder, QStringLiteral("Tavelin"));
        if (c.refusal) {
            // value_or turns a missing refusal into a failed comparison; calling value() on an
            // empty optional would throw instead.
            EXPECT_EQ(r.value_or(QString()), QString::fromUtf8(c.refusal)) << c.chosen;
        } else {
            EXPECT_FALSE(r.has_value()) << c.chosen;
        }
    }
}

// openAction takes the extension, in any letter case, from the file name alone: "/a.txt/ohne" has
// no extension and is read as text, not as ".txt". txt gives "Datei 1", rtf "Datei 2", htm and
// html "Datei 3". A name ending in "-entpacken.exe" is unpacked with an empty key. zip and dat get
// neither.
TEST(OpenRules, WhatAChosenFileDoes) {
    struct Case {
        const char* chosen;
        bool unpack;
        const char* key;
    };
    const Case cases[] = {
        {"/a/b.TXT", false, "Datei 1"},
        {"/a/b.rtf", false, "Datei 2"},
        {"/a/b.html", false, "Datei 3"},
        {"/a/b.htm", false, "Datei 3"},
        {"/a/x-entpacken.EXE", true, ""},
        {"/a/b.zip", false, ""},
        // Fortune collections (no extension, .fortune, .fortunes, .u8) are kept as text.
        {"/a.txt/ohne", false, "Datei 1"},
        {"/a/b.fortunes", false, "Datei 1"},
        {"/a/b.u8", false, "Datei 1"},
        {"/a/b.dat", false, ""},
    };
    for (const Case& c : cases) {
        const OpenAction a = openAction(QString::fromUtf8(c.chosen));
        EXPECT_EQ(a.unpack, c.unpack) << c.chosen;
        EXPECT_EQ(a.dateiKey, QString::fromUtf8(c.key)) << c.chosen;
    }
}

namespace {
// What a mail program reads from the address: the decoded fields, and nothing else.
QMap<QString, QString> fieldsOf(const QString& address) {
    // StrictMode makes the address invalid when it holds a character a URL may not carry
    // unescaped.
    const QUrl url(address, QUrl::StrictMode);
    EXPECT_TRUE(url.isValid()) << address.toStdString();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    // An unescaped "#" would end the query, and the rest of the body would be lost to a mail
    // program.
    EXPECT_FALSE(url.hasFragment()) << address.toStdString();
    QMap<QString, QString> fields;
    // QMap::insert replaces an earlier value under the same key, so the field count the callers
    // check shows every distinct key the verse could have smuggled in.
    for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        fields.insert(item.first, item.second);
    return fields;
}
} // namespace

TEST(MailAddress, GottIstLiebe) {
    // Kind 1 picks the subject text with the paste instructions; the verse goes into the body with
    // one blank before it.
    const MailFields f = mailFields(1, QStringLiteral("Tavelin"), QStringLiteral("Gott ist Liebe"));
    const QString address = mailAddress(f);
    // The expected address escapes blank as %20, "=" as %3D, ")" as %29 and ":" as %3A, and ü as
    // its UTF-8 bytes %C3%BC. Only the "?", "&" and "=" that build the query stay bare.
    EXPECT_EQ(address,
              QStringLiteral("mailto:?Subject=Tavelin%20Nur-Text%20%3D%201%29%20In%20Textfenster%20"
                             "klicken.%202%29%20Men%C3%BC%20Bearbeiten%3A%20Alles%20markieren.%20"
                             "Einf%C3%BCgen.&body=%20Gott%20ist%20Liebe"));
    const auto fields = fieldsOf(address);
    EXPECT_EQ(fields.value(QStringLiteral("Subject")),
              QStringLiteral("Tavelin Nur-Text = 1) In Textfenster klicken. 2) Menü Bearbeiten: "
                             "Alles markieren. Einfügen."));
    EXPECT_EQ(fields.value(QStringLiteral("body")), QStringLiteral(" Gott ist Liebe"));
}

// Kinds 1 and 2 carry the verse as the body; kinds 3 and 0 give a subject only. In the body "\n"
// becomes "\r\n", "\r\n" stays, and a tab becomes three blanks. The verse's own "&", "=", "?" and
// "#" are escaped, so "a&body=b&cc=x@y" stays one body and adds no cc field.
TEST(MailAddress, VerseWithSpecialCharactersStaysInTheBody) {
    struct Case {
        int kind;
        const char* verse;
        const char* body; // as the mail program shows it; nullptr: no body
    };
    const Case cases[] = {
        {1, "Glaube & Liebe? #1", " Glaube & Liebe? #1"},
        {2, "a&body=b&cc=x@y", " a&body=b&cc=x@y"},
        {1, "Zeile1\nZeile2\r\nZeile3\tTab", " Zeile1\r\nZeile2\r\nZeile3   Tab"},
        {2, "Größe 100% ü ß €", " Größe 100% ü ß €"},
        {3, "Gott & Welt", nullptr},
        {0, "Gott & Welt", nullptr},
    };
    for (const Case& c : cases) {
        const QString address =
            mailAddress(mailFields(c.kind, QStringLiteral("Tavelin"), QString::fromUtf8(c.verse)));
        const auto fields = fieldsOf(address);
        // Two fields mean Subject and body and nothing more; one means Subject alone.
        EXPECT_EQ(fields.size(), c.body ? 2 : 1) << c.verse;
        if (c.body) {
            EXPECT_EQ(fields.value(QStringLiteral("body")), QString::fromUtf8(c.body)) << c.verse;
        }
        EXPECT_TRUE(fields.value(QStringLiteral("Subject")).startsWith(QStringLiteral("Tavelin ")));
        // Nothing but unreserved characters and escapes after the scheme's "?".
        const QString query = address.mid(address.indexOf(QLatin1Char('?')) + 1);
        for (const QChar ch : query)
            EXPECT_TRUE(ch.isLetterOrNumber() || QStringLiteral("-._~%=&").contains(ch))
                << c.verse << " " << QString(ch).toStdString();
    }
    // Kind 3 with an empty verse still gives its own subject with the instructions for the
    // source-text window.
    const auto html = fieldsOf(mailAddress(mailFields(3, QStringLiteral("Tavelin"), QString())));
    EXPECT_EQ(
        html.value(QStringLiteral("Subject")),
        QStringLiteral("Tavelin HTML-Text = 1) Quelltext-Fenster wählen + reinklicken. 2) Menü "
                       "Bearbeiten: Alles markieren. Einfügen."));
}

// The name is the program name, "_Sicherungskopie ", the locale's short weekday, the date as
// day-month-year with "-", and the time with "." and two digits each. For example 23:59:09 gives
// "23.59.09", and 1 July 2002, a Monday, gives "Mo" in German.
TEST(BackupName, FromTheMomentOfTheBackup) {
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        QDateTime when;
        const char* name;
    };
    const Case cases[] = {
        {QDateTime(QDate(2002, 7, 1), QTime(14, 5, 33)),
         "Tavelin_Sicherungskopie Mo 01-07-2002 14.05.33"},
        {QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0)),
         "Tavelin_Sicherungskopie Di 31-12-2024 00.00.00"},
        {QDateTime(QDate(2023, 1, 8), QTime(23, 59, 9)),
         "Tavelin_Sicherungskopie So 08-01-2023 23.59.09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backupFolderName(QStringLiteral("Tavelin"), c.when, german),
                  QString::fromUtf8(c.name));
    // The same moment in the C locale changes only the weekday, to "Mon".
    EXPECT_EQ(backupFolderName(QStringLiteral("Tavelin"), cases[0].when, QLocale::c()),
              QStringLiteral("Tavelin_Sicherungskopie Mon 01-07-2002 14.05.33"));
    EXPECT_EQ(backupFolderPath(QStringLiteral("/opt/Tavelin"), QStringLiteral("B")),
              QStringLiteral("/opt/Tavelin/B"));
}

// A Candidate is a command list: first() is the program, last() the file. launchFirst tries them
// in order through the start function, and started is the index of the first one that started, or
// -1. The path holds blanks, quotes, "$(...)" and ";", all of which must stay untouched.
TEST(LaunchTable, FirstCandidateThatStarts) {
    const QString t = QStringLiteral("/home/u/Verse mit Blank/\"$(touch x)\";.txt");
    const QList<Candidate> notepad = launchCandidates(LaunchEntry::Notepad, t);
    ASSERT_EQ(notepad.size(), 5);
    // The path is never split or quoted; it is always the last element, whole.
    for (const Candidate& c : notepad)
        EXPECT_EQ(c.last(), t); // the path is one argument

    struct Case {
        LaunchEntry entry;
        QStringList available;
        int started;
    };
    const Case cases[] = {
        {LaunchEntry::Notepad, {"kate", "xdg-open"}, 2},
        {LaunchEntry::Notepad, {}, -1},
        {LaunchEntry::Word, {"abiword"}, 1},
        {LaunchEntry::Wordpad, {"abiword", "libreoffice"}, 0},
        {LaunchEntry::Excel, {"xdg-open"}, -1},
        {LaunchEntry::Standardprogramm, {"libreoffice"}, 1},
        {LaunchEntry::Zwischenablage, {"copyq"}, 1},
        {LaunchEntry::Ordner, {"nautilus"}, 1},
        {LaunchEntry::Adresse, {"xdg-open"}, 0},
        {LaunchEntry::Bild, {"eog"}, 1},
    };
    for (const Case& c : cases) {
        QList<Candidate> tried;
        // The lambda stands in for the launcher: it records each command and starts only programs
        // listed in available.
        const LaunchResult r = launchFirst(launchCandidates(c.entry, t), [&](const Candidate& cmd) {
            tried << cmd;
            return c.available.contains(cmd.first());
        });
        // For the first case, the first candidate with an available program is at index 2, so
        // three candidates are tried.
        EXPECT_EQ(r.started, c.started);
        // launchFirst stops at the first start: started + 1 tries, or every candidate when none
        // starts.
        EXPECT_EQ(tried.size(),
                  c.started < 0 ? launchCandidates(c.entry, t).size() : c.started + 1);
    }
    EXPECT_EQ(launchFailedText(), QStringLiteral("FEHLER. Datei oder Programm nicht gefunden."));
}

// folderOfFile cuts after the last "/" and keeps it. "/a.txt/a.txt" must not be cut where the file
// name first appears, and a name without "/" gives an empty string.
TEST(LaunchTable, FolderOfTheCurrentFile) {
    EXPECT_EQ(folderOfFile(QStringLiteral("/Verse/sprueche.txt")), QStringLiteral("/Verse/"));
    // A folder whose name holds the file's name stays whole.
    EXPECT_EQ(folderOfFile(QStringLiteral("/a.txt/a.txt")), QStringLiteral("/a.txt/"));
    EXPECT_EQ(folderOfFile(QStringLiteral("ohne")), QString());
}
