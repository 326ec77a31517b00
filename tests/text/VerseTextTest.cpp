/*
 * Tests the free helpers that work on a verse file's path and the help text shown when the file is
 * missing. extensionName and fileNameOf look only at the part after the last slash. verseKindOf
 * maps the extension, in any letter case, to a verse kind, and treats a name without an extension
 * as a fortune collection. notFoundText builds the message with CRLF between lines and puts the
 * path in as given.
 */
#include "text/VerseText.h"

#include <QStringList>
#include <gtest/gtest.h>

#include "QtPrinters.h"

TEST(VerseText, ExtensionAndFileName) {
    struct Case {
        const char* path;
        const char* extension;
        const char* fileName;
    };
    // The extension is the text after the last point of the file name; a point at the very end
    // yields an empty extension, and a path ending in a slash has neither a file name nor an
    // extension.
    const Case cases[] = {
        {"/home/anna/Verse/TIPP_DES_TAGES.TXT", "TXT", "TIPP_DES_TAGES.TXT"},
        {"/srv/a.b/verse", "", "verse"}, // a point in a folder name is no extension
        {"/srv/archiv.tar.gz", "gz", "archiv.tar.gz"},
        {"/srv/ende.", "", "ende."},
        {"relativ.Htm", "Htm", "relativ.Htm"},
        {"0", "", "0"}, // what an empty settings store leaves as the current file
        {"Standard", "", "Standard"},
        {"/srv/ordner/", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(extensionName(path), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(fileNameOf(path), QString::fromUtf8(c.fileName)) << c.path;
    }
}

TEST(VerseText, KindIgnoresLetterCase) {
    struct Case {
        const char* path;
        VerseKind kind;
    };
    // "htmx" counts as HTML while "xhtml" does not, and only the last extension counts, so
    // "a.txt.bak" is None.
    const Case cases[] = {
        {"/v/a.txt", VerseKind::Text},
        {"/v/a.TXT", VerseKind::Text},
        {"/v/a.Txt", VerseKind::Text},
        {"/v/a.rtf", VerseKind::Rtf},
        {"/v/a.RTF", VerseKind::Rtf},
        {"/v/a.htm", VerseKind::Html},
        {"/v/a.html", VerseKind::Html},
        {"/v/a.HTML", VerseKind::Html},
        {"/v/a.Htm", VerseKind::Html},
        {"/v/a.htmx", VerseKind::Html},
        {"/v/a.xhtml", VerseKind::None},
        {"/v/a.ht", VerseKind::None},
        {"/v/a.tx", VerseKind::None},
        {"/v/a.doc", VerseKind::None},
        {"/v/a.txt.bak", VerseKind::None},
        // No extension, and three of fortune's: a fortune collection.
        {"/v.txt/a", VerseKind::Fortune},
        {"/usr/share/games/fortunes/de/sprichworte", VerseKind::Fortune},
        {"/v/zitate.u8", VerseKind::Fortune},
        {"/v/a.fortune", VerseKind::Fortune},
        {"/v/a.FORTUNES", VerseKind::Fortune},
        {"/v/a.dat", VerseKind::None},
        {"0", VerseKind::Fortune},
        {"", VerseKind::None},
        {"/v/", VerseKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verseKindOf(QString::fromUtf8(c.path)), c.kind) << c.path;
}

TEST(VerseText, NotFoundText) {
    const QStringList lines = {
        "Nicht gefunden:",
        "/opt/Tavelin/TIPP_DES_TAGES.TXT",
        "",
        "Umbenannt, verschoben, gelöscht?",
        "Im Menü [Datei] eine andere Datei öffnen.",
        "",
        "Beispieldatei unter [Datei] & [Öffnen Standard].",
        "Oder unter [Bearbeiten] mit Taste-F3 eine neue Textdatei mit einem beliebigen Namen "
        "erstellen.",
        "Ein Vers je Zeile. ",
        "Die neu erstellte Textdatei im selben Verzeichnis (Ordner), in der auch dieses Programm "
        "\"Tavelin\"(.exe) ist, ",
        "/opt/Tavelin/",
        "ablegen und im Menü [Datei] öffnen.",
        "Evtl. Beilage im selben Ordner neu entpacken oder von Internetseite runterladen "
        "(update).",
    };
    // The folder is given without a trailing slash and appears in the text with one added, as
    // "/opt/Tavelin/".
    const QString text = notFoundText(QStringLiteral("/opt/Tavelin/TIPP_DES_TAGES.TXT"),
                                      QStringLiteral("/opt/Tavelin"), QStringLiteral("Tavelin"));
    // Joined with CRLF and with nothing after the last line, so the text ends without a line
    // break.
    EXPECT_EQ(text, lines.join(QStringLiteral("\r\n")));
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));

    // The current file stands in the second line as it is, also "0".
    EXPECT_EQ(notFoundText(QStringLiteral("0"), QStringLiteral("/p"), QStringLiteral("Tavelin"))
                  .split(QStringLiteral("\r\n"))
                  .at(1),
              QStringLiteral("0"));
}
