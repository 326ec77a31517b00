// Stationery pages: their folder, which names count, the letter draw, the page head
// that frames the verse, and the transition effect.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "text/html/HtmlPage.h"
#include "text/html/Stationery.h"

using namespace html;

namespace {

// A path keeps its folder up to and including the last slash, while a bare setting such as
// "Original" or "kein Briefpapier" yields just "/".
TEST(Stationery, FolderOfTheSetting) {
    EXPECT_EQ(stationeryFolder("/home/eva/Papier/Briefpapier Rosen.htm"), "/home/eva/Papier/");
    EXPECT_EQ(stationeryFolder("Original"), "/");
    EXPECT_EQ(stationeryFolder("kein Briefpapier"), "/");
}

TEST(Stationery, NamesOfTheProgramFolder) {
    EXPECT_TRUE(isStationeryName("Briefpapier Blau.htm"));
    EXPECT_TRUE(isStationeryName("Briefpapier Rosen.html"));
    EXPECT_TRUE(isStationeryName("BRIEFPAPIER_X.HTM"));
    EXPECT_FALSE(isStationeryName("Notizen.htm"));
    EXPECT_FALSE(isStationeryName("Briefpapier.txt"));
}

TEST(Stationery, LetterDrawAndPattern) {
    // The three draws fit letter = 'A' + floor(r * 26): 20/26 + 0.001 ≈ 0.7702, times 26 ≈ 20.03,
    // which gives index 20, 'U', and 0.999999 gives index 25, 'Z'.
    EXPECT_EQ(stationeryLetter(0.0), QChar('A'));
    EXPECT_EQ(stationeryLetter(0.999999), QChar('Z'));
    EXPECT_EQ(stationeryLetter(20.0 / 26 + 0.001), QChar('U'));
    // The word after "Briefpapier" must begin with the drawn letter, in either case. A trailing
    // ".bak", a missing space, or "Briefpapier" in the middle still match, but a word before it, a
    // second word, or a .txt ending do not.
    struct Case {
        const char* name;
        char letter;
        bool match;
    } cases[] = {
        {"Briefpapier Blau.htm", 'U', true},
        {"Briefpapier Blau.htm", 'Q', false},
        {"briefpapier_blau.HTML", 'u', true},
        {"Mein BRIEFPAPIER Rosen.htm", 'N', true},
        {"Blau.htm", 'U', false},
        {"Briefpapier Blau.htm.bak", 'U', true},
        {"BriefpapierU.htm", 'U', true},
        {"Briefpapier.htm", 'R', false},
        {"Briefpapier Blau.txt", 'U', false},
        {"Blau Briefpapier.htm", 'R', false},
        {"Briefpapier Blau x.htm", 'U', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesLetterPattern(c.name, QChar(c.letter)), c.match) << c.name << c.letter;
    // Only the first name that fits the pattern is returned. When none fits, the result is an
    // empty string rather than a fallback name.
    EXPECT_EQ(findLetterPage({"Notizen.htm", "Briefpapier Blau.htm", "Briefpapier Grau.htm"}, 'U'),
              "Briefpapier Blau.htm");
    EXPECT_EQ(findLetterPage({"Briefpapier Blau.htm"}, 'Q'), QString());
}

// The head keeps the lines before the body tag joined by CRLF and moves the tag to the end. Text
// after the tag on its line stays before it, a tag split over lines keeps only its first part, and
// a page without a tag is returned whole.
TEST(Stationery, HeadEndsWithTheBodyTag) {
    struct Case {
        const char* name;
        const char* page;
        const char* head;
    } cases[] = {
        {"TagMovedToTheEnd",
         "<html>\r\n<head>\r\n<title>t</title>\r\n<body background=\"a.jpg\"><p>\r\nVers\r\n",
         "<html>\r\n<head>\r\n<title>t</title>\r\n<p>\r\n<body background=\"a.jpg\">"},
        {"CapitalTagLfLines", "<HTML>\n<BODY BGCOLOR=red>\n<p>x</p>\n",
         "<HTML>\r\n\r\n<BODY BGCOLOR=red>"},
        {"TagOverTwoLines", "<html>\n<body\nbgcolor=red>\n", "<html>\r\n<body\r\n"},
        {"NoBodyTag", "<html>\n<p>x</p>", "<html>\r\n<p>x</p>\r\n"},
        {"BodyAfterHeadOnOneLine", "<html><head></head><body>x", "<html><head></head>x\r\n<body>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stationeryHead(QString::fromUtf8(c.page)), QString::fromUtf8(c.head)) << c.name;
}

// Value 23 picks an effect from r: 0.0 gives 5, 0.4 gives 6, and 0.99 gives 12. Any fixed value
// comes back unchanged.
TEST(Stationery, TransitionEffects) {
    EXPECT_EQ(transitionEffect(23, 0.0), 5);
    EXPECT_EQ(transitionEffect(23, 0.4), 6);
    EXPECT_EQ(transitionEffect(23, 0.99), 12);
    for (int fixed : {0, 5, 6, 12})
        EXPECT_EQ(transitionEffect(fixed, 0.5), fixed);
}

// Non-stationery names are dropped, and the rest are joined to the folder with a slash in their
// listed order.
TEST(Stationery, ListOfTheProgramFolder) {
    EXPECT_EQ(stationeryPages("/opt/T",
                              {"Briefpapier Blau.htm", "Notizen.htm", "Briefpapier Rosen.html"}),
              QStringList({"/opt/T/Briefpapier Blau.htm", "/opt/T/Briefpapier Rosen.html"}));
}

TEST(Stationery, ChoiceOfThePage) {
    const QStringList papier = {"Briefpapier Blau.htm", "Briefpapier Rosen.htm", "Notizen.htm"};
    const auto list = [&](const QString& d) { return d == "/papier/" ? papier : QStringList(); };
    const auto exists = [](const QString& p) {
        return p == "/papier/Briefpapier Blau.htm" || p == "/papier/Briefpapier Rosen.htm" ||
               p == "/opt/T/Briefpapier Wald.htm" || p == "/verse/v.htm";
    };
    StationeryChoice c;
    c.setting = "/papier/Briefpapier Rosen.htm";
    c.buch = "/verse/v.htm";
    c.wechselseiten = {"/opt/T/Briefpapier Wald.htm"};
    // The change list seems to be counted from 1 here: index 1 picks its only entry, and index 2
    // lies outside it.
    c.seitenindex = 1;
    EXPECT_EQ(chooseStationeryPage(c, list, exists), "/papier/Briefpapier Rosen.htm");
    c.setting = "/papier/Briefpapier Gone.htm";
    // A setting whose file is gone falls back to the verse file, just as a named setting like
    // "Original" does.
    EXPECT_EQ(chooseStationeryPage(c, list, exists), "/verse/v.htm");
    c.setting = "Original";
    EXPECT_EQ(chooseStationeryPage(c, list, exists), "/verse/v.htm");

    c.setting = "/papier/Briefpapier Rosen.htm";
    c.change = 1;
    EXPECT_EQ(chooseStationeryPage(c, list, exists), "/opt/T/Briefpapier Wald.htm");
    c.quickTipp = true;
    c.r = 20.5 / 26; // U: "Blau"
    // The quick draw looks for the letter among the pages in the setting's folder. When no page
    // there fits, as with Q, it uses the change list instead.
    EXPECT_EQ(chooseStationeryPage(c, list, exists), "/papier/Briefpapier Blau.htm");
    c.r = 16.5 / 26; // Q: none, the list entry
    EXPECT_EQ(chooseStationeryPage(c, list, exists), "/opt/T/Briefpapier Wald.htm");
    c.seitenindex = 2; // outside the list: the verse file
    EXPECT_EQ(chooseStationeryPage(c, list, exists), "/verse/v.htm");
    c.buch = "/verse/gone.htm";
    // With neither a page nor the verse file present, the choice is empty.
    EXPECT_EQ(chooseStationeryPage(c, list, exists), QString());
}

TEST(StationeryFixture, EveryPageOfTheProgramFolderFramesWithItsOwnPicture) {
    const QDir data(QStringLiteral(TAVELIN_DATA_DIR));
    QStringList pages;
    for (const QString& name : data.entryList(QDir::Files))
        if (isStationeryName(name)) pages.append(name);
    ASSERT_GE(pages.size(), 4);
    bool xl = false;
    for (const QString& name : pages) {
        QFile file(data.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // The pages are read as Latin-1. Each head must end with a body tag naming a background
        // picture that exists beside the page.
        const QString head = stationeryHead(QString::fromLatin1(file.readAll()));
        EXPECT_TRUE(head.endsWith(u'>') && head.contains(QStringLiteral("<body background=\"")))
            << name.toStdString();
        const QString bild = backgroundPicture(head, QString());
        EXPECT_TRUE(QFileInfo::exists(data.filePath(bild))) << name.toStdString();
        const QString label = stationeryLabel(
            data.filePath(name), [](const QString& p) { return QFileInfo::exists(p); });
        // At least one page's label must yield a 22pt font style.
        xl = xl || styleBlock(label, 0).contains(QStringLiteral("font {font-size:22pt;}"));
    }
    EXPECT_TRUE(xl);
}

} // namespace
