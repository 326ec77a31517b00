// The generated verse page: its two forms, base address and transition, stationery
// folder and background picture, style block, body tags and the font-size rewrite.
#include <gtest/gtest.h>

#include <QStringList>

#include "text/html/HelpText.h"
#include "text/html/HtmlPage.h"

using namespace html;

namespace {

// Stationery head shared by most tests. It ends in a body tag with a relative background picture
// and a text colour, which the framed page keeps and points at the stationery folder.
const QString Head = QStringLiteral("<html>\r\n<head>\r\n<title>Rosen</title>\r\n</head>\r\n"
                                    "<body background=\"rosen.jpg\" text=\"#000080\">");

// Builds the page input for one verse. The book path supplies the folder of the base address and
// of file links, and the label " Rosen" selects the plain style block rather than the XL one.
HtmlPageInput input(const QString& entry, const QString& anfang = Head) {
    HtmlPageInput in;
    in.entry = entry;
    in.buch = QStringLiteral("/home/eva/Verse/Psalmen.htm");
    in.dateiAnfang = anfang;
    in.dateiEnde = QStringLiteral("</body>\r\n</html>");
    in.label = QStringLiteral(" Rosen");
    return in;
}

// Path test that finds nothing, so no stationery folder is ever used.
const PathTest noFolder = [](const QString&) { return false; };

TEST(HtmlPage, StandalonePageWithoutBodyTag) {
    // An empty head and a head without a body tag both lead to the same standalone page.
    for (const QString& anfang : {QString(), QStringLiteral("<html><head></head>")}) {
        const HtmlPage page = buildHtmlPage(input(QStringLiteral("Vers"), anfang), {}, noFolder);
        // Standalone form: a head and title of its own, the base address once inside the head and
        // once before the style block, the default 10pt style block, and the verse wrapped in an
        // Arial size 2 font tag with "<p>" put before it.
        EXPECT_EQ(page.text,
                  QStringLiteral("<!-- autom. erzeugt vom Programm Tavelin -->\r\n<html>\r\n"
                                 "<head>\r\n<BASE href=file:///home/eva/Verse/>\r\n"
                                 "<title>Tavelin</title>\r\n</head>\r\n"
                                 "<BASE href=file:///home/eva/Verse/><style>\r\n"
                                 "body, td {font-size:10pt;}\r\nh1 {font-size:18pt;}\r\n"
                                 "h2 {font-size:16pt;}\r\nh3 {font-size:14pt;}\r\n</style>\r\n"
                                 "<body>\r\n<FONT FACE=\"Arial\" SIZE=\"2\">\r\n<p>Vers\r\n"
                                 "</FONT>\r\n</body>\r\n</html>"));
        // Without a body tag there is no background picture to report.
        EXPECT_EQ(page.bild, QString());
    }
}

TEST(HtmlPage, FramedPageOnStationeryFromItsFolder) {
    HtmlPageOptions o;
    o.stationery = QStringLiteral("/home/eva/Papier/Briefpapier Rosen.htm");
    // Only the stationery's own folder exists, so the framed form is chosen and the head's body
    // tag is kept.
    const PathTest papier = [](const QString& f) { return f == "/home/eva/Papier/"; };
    const HtmlPage page = buildHtmlPage(input(QStringLiteral("<p>Vers</p>")), o, papier);
    EXPECT_TRUE(page.text.startsWith(
        "<!-- autom. erzeugt vom Programm Tavelin -->\r\n"
        "<!--  Im E-Mailprogramm Text einfügen in Seite [Bearbeiten] -->\r\n<html>\r\n"));
    // The relative picture name in the head's body tag is turned into a path in the stationery
    // folder. The verse follows the body tag unchanged, and the file end closes the page.
    EXPECT_TRUE(page.text.contains("</style>\r\n<body background=\"/home/eva/Papier/rosen.jpg\" "
                                   "text=\"#000080\">\r\n<p>Vers</p>\r\n</body>\r\n</html>"));
    // The reported picture is the same rewritten path that appears in the body tag.
    EXPECT_EQ(page.bild, "/home/eva/Papier/rosen.jpg");
    EXPECT_EQ(page.text.count("<style>"), 1); // the inserted "<body" is not searched again
}

TEST(HtmlPage, BackgroundPicture) {
    // Each case holds the page text, the previously known picture and the picture expected.
    struct Case {
        const char* page;
        const char* previous;
        const char* bild;
    } cases[] = {
        {"<body background=\"rosen.jpg\">", "alt", "rosen.jpg"},
        {"<body background=\"/home/max.m/Papier/rosen.jpeg\">", "",
         "/home/max.m/Papier/rosen.jpeg"},
        {"<body background=\"bild\">", "\"alt.gif\"", "alt.gif"}, // no dot: the last one
        {"<body bgcolor=red>", "alt.gif", ""},
        {"<body background=rosen.jpg width=1>", "", "rosen.jpg"},
        {"<body background=a.gif>", "", "a.gif"},
        {"<body background=rosen.jpeg>", "", "rosen.jpeg"}, // unquoted, four letters
    };
    // A body tag without a background gives an empty result even when a previous picture exists.
    // When a previous picture is taken, its quotes are removed. Unquoted values end at a blank or
    // at '>'.
    for (const Case& c : cases)
        EXPECT_EQ(backgroundPicture(c.page, c.previous), c.bild) << c.page;
}

TEST(HtmlPage, TransitionAfterBothHeadTags) {
    HtmlPageOptions o;
    // Transition 23 puts a Page-Exit meta element after the base address. stationeryChange 1 adds
    // the marks that are checked below.
    o.transition = 23;
    o.stationeryChange = 1;
    const HtmlPage page = buildHtmlPage(input("v"), o, noFolder);
    const QString element =
        "<BASE href=file:///home/eva/Verse/>\r\n"
        "<meta http-equiv=\"Page-Exit\" content=\"RevealTrans(Duration=3,Transition=23)\">";
    // The base address and the transition element are written after both the opening and the
    // closing head tag, so the transition value appears exactly twice.
    EXPECT_TRUE(page.text.contains("<head>\r\n" + element + "\r\n<title>"));
    EXPECT_TRUE(page.text.contains("</head>\r\n" + element + "\r\n<style>"));
    EXPECT_EQ(page.text.count("Transition=23"), 2);
    // The marks string starts with a comma, and each mark is preceded by two blanks.
    EXPECT_EQ(page.marks, ",  BW,  BÜ");
}

TEST(HtmlPage, BaseAddressAndLinksAreFileAddresses) {
    // A link to an anchor inside the verse becomes a file address into the book. The book path
    // contains a blank.
    HtmlPageInput in = input("<a href=\"#psalm23\">Psalm 23</a>");
    in.buch = QStringLiteral("/home/eva/Meine Verse/Psalmen.htm");
    const HtmlPage page = buildHtmlPage(in, {}, noFolder);
    // Blanks in both the link and the base address are written as %20.
    EXPECT_TRUE(page.text.contains(
        "<a href=\"file:///home/eva/Meine%20Verse/Psalmen.htm#psalm23\">Psalm 23</a>"));
    EXPECT_TRUE(page.text.contains("<BASE href=file:///home/eva/Meine%20Verse/>"));
    // The standalone page leaves links alone.
    EXPECT_TRUE(
        buildHtmlPage(input("<a href=\"#x\">", ""), {}, noFolder).text.contains("<a href=\"#x\">"));
}

TEST(HtmlPage, StyleBlocks) {
    // A label without XL gives "body, td" at 10pt and headings at 18, 16 and 14pt.
    EXPECT_EQ(styleBlock(" Rosen", 0),
              "<style>\r\nbody, td {font-size:10pt;}\r\nh1 {font-size:18pt;}\r\n"
              "h2 {font-size:16pt;}\r\nh3 {font-size:14pt;}\r\n</style>\r\n");
    // A label starting " XL" sets "font" to 22pt in place of "body, td". The heading sizes stay
    // the same.
    EXPECT_EQ(styleBlock(" XL Rosen", 0),
              "<style>\r\nfont {font-size:22pt;}\r\nh1 {font-size:18pt;}\r\n"
              "h2 {font-size:16pt;}\r\nh3 {font-size:14pt;}\r\n</style>\r\n");
    // The zoom is added to every size. For example, -2 gives 10-2=8, 18-2=16, 16-2=14 and 14-2=12.
    EXPECT_EQ(styleBlock("kein Briefpapier", -2),
              "<style>\r\nbody, td {font-size:8pt;}\r\nh1 {font-size:16pt;}\r\n"
              "h2 {font-size:14pt;}\r\nh3 {font-size:12pt;}\r\n</style>\r\n");
    // " Xl" also selects the XL block. A zoom of -12 gives 22-12=10 for font and 18-12=6 for h1.
    EXPECT_TRUE(styleBlock(" Xl", -12).contains("font {font-size:10pt;}\r\nh1 {font-size:6pt;}"));
}

TEST(HtmlPage, EveryBodyTagGetsItsStyleBlockAndDirGoes) {
    // Body tags are matched in any case: one sits in the head and two in the verse.
    const HtmlPage page =
        buildHtmlPage(input("<BODY><Body><DIR>x<DIR>", "<head></head><BODY>"), {}, noFolder);
    // Each body tag gets a style block of its own and is written in lower case. Every "<DIR>" tag
    // is dropped from the page.
    EXPECT_EQ(page.text.count("<style>"), 3);
    EXPECT_EQ(page.text.count("<body"), 3);
    EXPECT_FALSE(page.text.contains("<DIR>"));
}

TEST(HtmlPage, StationeryLabel) {
    // Only paths under "/p/" exist, so any other path counts as a stationery file that is gone.
    const PathTest exists = [](const QString& p) { return p.startsWith("/p/"); };
    struct Case {
        const char* s;
        const char* label;
    } cases[] = {
        {"/p/Briefpapier Rosen.htm", " Rosen"},
        {"/p/Briefpapier XL Rosen.htm", " XL Rosen"},
        {"/p/briefpapier_blau.htm", "briefpapier_blau"},
        {"/p/Briefpapier Wald.HTM", " Wald.HTM"},
        {"/p/Briefpapier Wald.html", " Wald"},
        {"kein Briefpapier", "kein Briefpapier"},
        {"Original", "Original"},
        {"/q/Briefpapier Rosen.htm", "/q/Briefpapier Rosen.htm"}, // gone
    };
    // Words that are not stationery paths, such as "kein Briefpapier" or "Original", are returned
    // unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(stationeryLabel(c.s, exists), QString::fromUtf8(c.label)) << c.s;
}

TEST(FontSizes, ShiftedByTheZoomInTheirOrder) {
    // Each case holds the input, the zoom p and the rewritten text expected.
    struct Case {
        const char* in;
        int p;
        const char* out;
    } cases[] = {
        {"<FONT FACE=\"Arial\" SIZE=\"2\">", -2, "<FONT FACE=\"Arial\" size=0>"},
        {"<font size=\"-1\">", -2, "<font size=1>"},
        {"<font size=-1>", -2, "<font size=0>"},
        {"<font size=\"1\">", -2, "<font size=1>"},
        {"<font size=\"3\">", 1, "<font size=4>"},
        {"<font Size=+1>", 1, "<font size=5>"},
        {"<font size=-3>", 1, "<font size=\"0\">"}, // a made 0 is not shifted
        {"<font size=7><font size=\"6\">", 1, "<font size=8><font size=7>"},
        {"<H1>T</H1><HR>", 1, "<h1>T</h1><hR>"},
        {"<font SIZE=\"2\"><H1>", 0, "<font SIZE=\"2\"><H1>"},
        {"<font size=1>", -1, "<font size=0>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shiftFontSizes(c.in, c.p), c.out) << c.in << " p=" << c.p;
}

TEST(HtmlPage, WrittenAsUtf8WithByteOrderMark) {
    // The text contains typographic quotes, a dash and a euro sign, so that the UTF-8 encoding can
    // be told apart from a single-byte one.
    const QByteArray bytes = htmlPageBytes(QStringLiteral("„Ehre sei Gott“ – 5 €"));
    // The page bytes are the UTF-8 byte order mark, then the text in UTF-8, then a closing CR LF.
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + QStringLiteral("„Ehre sei Gott“ – 5 €").toUtf8() +
                         "\r\n");
}

TEST(HelpText, WordForWord) {
    const QString text = builtInHelpText("/opt/Tavelin/Hilfe.htm");
    // The help text is split on CR LF. The 20 pieces include the blank separator lines.
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "Hilfe");
    EXPECT_EQ(lines[2], "Nicht gefunden:");
    // The help file path that was not found stands alone on its own line.
    EXPECT_EQ(lines[3], "/opt/Tavelin/Hilfe.htm");
    EXPECT_EQ(lines[5], "Die Datei Hilfe.htm gelöscht, verschoben oder umbenannt?");
    EXPECT_EQ(lines[9], "Nur-Text :");
    EXPECT_EQ(lines[10],
              "(*.txt) Einfachste Datei mit Nur-Text. In einem Textprogramm können Sie "
              "die Verse mit Notizen ergänzen oder eine neue Datei mit einem neuen Thema "
              "erstellen. Siehe oben in der Menü-Leiste unter Bearbeiten. Ein Vers je "
              "Zeile schreiben und die Datei im Format *.txt speichern.");
    EXPECT_EQ(lines[11], "Nur-Text ist schneller. Die Dateien zum schnelleren Einlesen möglichst "
                         "klein halten.");
    EXPECT_EQ(lines[13], "RTF-Text :");
    EXPECT_EQ(lines[14], "(*.rtf) Rich Text Format. Im externen Textprogramm bearbeiten und im "
                         "Format *.rtf speichern.");
    EXPECT_EQ(lines[17], "(*.htm, *.html) HTML-Dokument, Internetseite. Im externen "
                         "Textprogramm bearbeiten und im Format *.htm oder *.html speichern.");
    // These blank lines separate the sections of the help text.
    for (int i : {1, 4, 6, 7, 8, 12, 15, 16, 18, 19})
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    // The status line puts the path before "Nicht gefunden!".
    EXPECT_EQ(helpNotFoundStatus("/opt/Tavelin/Hilfe.htm"),
              "/opt/Tavelin/Hilfe.htm Nicht gefunden!");
}

} // namespace
