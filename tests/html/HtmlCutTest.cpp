// Cutting HTML verse files: whole files read in full-list mode, the cutting rules one
// by one, cancelling, and the QuickTipp font-line draw.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "text/html/HtmlCut.h"

using namespace html;

namespace {
const QString Tail = QStringLiteral("</body>\r\n</html>");

struct FileCase {
    const char* name;
    const char* text; // lines joined by \n
    QStringList verses;
    bool tail;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlFile : public testing::TestWithParam<FileCase> {};

TEST_P(HtmlFile, GivesItsVerses) {
    const FileCase& c = GetParam();
    const HtmlFullRead read = readHtmlVerses(QString::fromUtf8(c.text));
    EXPECT_EQ(read.verses, c.verses);
    EXPECT_EQ(read.dateiEnde, c.tail ? Tail : QString());
    EXPECT_FALSE(read.cancelled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlFile,
    testing::Values(
        FileCase{"ThreeEntryParagraphs",
                 "<html><head></head>\n<body>\n<p>Erster Vers</p>\n<p>Zweiter Vers</p>\n</body>\n"
                 "</html>",
                 {"<p>Erster Vers</p>", "<p>Zweiter Vers</p>", ""},
                 true},
        // "</html>" starts the loop through "</h": the end of the body is cut away as
        // a verse of its own before it is seen.
        FileCase{"ClosingTagsOnOneLine",
                 "<html><head></head>\n<body>\n<p>Erster Vers</p>\n<p>Zweiter Vers</p>\n"
                 "</body></html>",
                 {"<p>Erster Vers</p>", "<p>Zweiter Vers</p>", "</body></htm"},
                 false},
        FileCase{"TwoBrVerses",
                 "<body>\nErster Vers<br>\nZweiter Vers<br>\n</body>",
                 {"Erster Vers", "<br>Zweiter Vers<br>"},
                 true},
        FileCase{"WholeDocumentOnOneLine",
                 "<html><head><title>t</title></head><body><p>Vers</p></body></html>",
                 {},
                 false},
        FileCase{"EqualVersesCutTogether",
                 "<body>\n<p>Gleich</p><p>Gleich</p><p>Anders</p>\n</body>",
                 {"<p>Gleich</p>", "<p>Anders</p>", ""},
                 true},
        FileCase{"ScriptBlock",
                 "<body>\n<script>\nvar a = \"<p>\";\n</script>\n<p>Vers</p>\n</body>",
                 {"<script>var a = \"<p>\";</script>", "<p>Vers</p>", ""},
                 true},
        FileCase{"CapitalEmptyParagraph",
                 "<body>\n<P>&NBSP;</P>Der Herr ist mein Hirte<br>\n<p>&nbsp;</p>\n</body>",
                 {"Der Herr ist mein Hirte", "<br>"},
                 true},
        FileCase{"NoBody", "<html>\n<p>Vers</p>\n</html>", {}, false},
        FileCase{
            "NoBodyEnd", "<body>\n<p>Eins</p>\n<p>Zwei</p>", {"<p>Eins</p>", "<p>Zwei</p>"}, false},
        FileCase{"BodyTagOverTwoLines",
                 "<html>\n<body\n bgcolor=\"white\">\n<p>Vers</p>\n</body>",
                 {"<body bgcolor=\"white\"><p>Vers</p>", ""},
                 true},
        FileCase{"BodyLineTextAfterFirstGt",
                 "<html><body>Vorspann\n<p>Vers</p>\n</body>",
                 {"<body>Vorspann<p>Vers</p>", ""},
                 true},
        FileCase{
            "UpperCaseTagsAndLetters", "<BODY>\n<P>Ähre</P>\n</BODY>", {"<P>Ähre</P>", ""}, true},
        FileCase{"LineEndsCrLfAndCr",
                 "<body>\r\n<p>Eins</p>\r<p>Zwei</p>\r\n</body>\r\n",
                 {"<p>Eins</p>", "<p>Zwei</p>", ""},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// The cutting loop alone, on a buffer built by one body line.
struct CutCase {
    const char* name;
    const char* line;
    QStringList verses;
    const char* rest;
};
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class CuttingRule : public testing::TestWithParam<CutCase> {};

TEST_P(CuttingRule, CutsItsPiece) {
    const CutCase& c = GetParam();
    HtmlVerseCutter cutter;
    cutter.addLine(u"<body>");
    cutter.addLine(QString::fromUtf8(c.line));
    EXPECT_EQ(cutter.verses(), c.verses);
    EXPECT_EQ(cutter.buffer().toString(), QString::fromUtf8(c.rest));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CuttingRule,
    testing::Values(
        CutCase{
            "R1ScriptFirst", "<script>x</script><p>a</p>", {"<script>x</script>", "<p>a</p>"}, ""},
        CutCase{"R1OpenScriptWaits", "<p>a</p><script>x", {}, "<p>a</p><script>x"},
        CutCase{"R2BrNeedsFiveBefore", "abcd<br>", {}, "abcd<br>"},
        CutCase{"R2BrFiveBefore", "abcde<br>", {"abcde"}, "<br>"},
        CutCase{"R3ClosingBr", "ab</br>cd</br>", {"ab</br>", "cd</br>"}, ""},
        CutCase{"R4ParagraphBeforeFont", "abc<p><font>x</font>", {"abc<p>"}, "<font>x</font>"},
        CutCase{"R4NeedsFontAfter", "abc<p>x", {}, "abc<p>x"},
        CutCase{"R5ClosingParagraph", "ab<p>x</p>y", {"ab<p>x</p>"}, "y"},
        CutCase{"R6TextBeforeHeading", "abcde<h1>T", {"abcde"}, "<h1>T"},
        CutCase{"R7HeadingEndAndTwo", "<h1>T</h1>rest", {"<h1>T</h1>"}, "rest"},
        CutCase{"R7AtTheVeryEnd", "<h1>T</h", {"<h1>T</h"}, ""},
        CutCase{"R8ClosingDiv", "<div>a</div>b", {"<div>a</div>"}, "b"},
        CutCase{"R9TextBeforeDiv", "abcde<div>f", {"abcde"}, "<div>f"},
        CutCase{"OrderBrBeforeParagraph", "abcde<br>f</p>", {"abcde", "<br>f</p>"}, ""},
        CutCase{"CaseOfTagsIgnored", "ABCDE<BR>", {"ABCDE"}, "<BR>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlRead, EscDuringTheReadCancelsWithoutTail) {
    int steps = 0;
    const HtmlFullRead read = readHtmlVerses(
        u"<body>\n<p>Eins</p>\n<p>Zwei</p>\n<p>Drei</p>\n</body>", [&](qsizetype count) {
            EXPECT_EQ(count, steps >= 1 ? steps - 1 : 0); // verses so far, before the line
            return ++steps < 4;
        });
    EXPECT_TRUE(read.cancelled);
    EXPECT_EQ(read.verses, QStringList({"<p>Eins</p>", "<p>Zwei</p>"}));
    EXPECT_TRUE(read.dateiEnde.isEmpty());
}

TEST(HtmlRead, OneLongLineCanBeCancelledBetweenCuts) {
    QString line;
    for (int i = 0; i < 2000; ++i)
        line += QStringLiteral("<p>Vers %1</p>").arg(i);
    int asked = 0;
    const HtmlFullRead read = readHtmlVerses(
        QStringLiteral("<body>\n") + line + QStringLiteral("\n</body>"), [&](qsizetype c) {
            if (c >= 0) return true; // the line steps
            return ++asked < 2;
        });
    EXPECT_TRUE(read.cancelled);
    EXPECT_EQ(read.verses.size(), 2 * HtmlVerseCutter::CutsPerCheck);
}

TEST(QuickTipp, OnlyTheTwoSpellingsOfTheFontTagCount) {
    EXPECT_TRUE(isFontLine(u"<p><font size=2>Vers</font>"));
    EXPECT_TRUE(isFontLine(u"<P><FONT SIZE=2>Vers</FONT>"));
    EXPECT_FALSE(isFontLine(u"<p><Font size=2>Vers</Font>"));
    EXPECT_FALSE(isFontLine(u"<p>Vers</p>"));
}

TEST(QuickTipp, DrawsUntilAFontLineOrTheEnd) {
    QStringList lines = {"<html>", "<body>", "<p><font>Vers</font></p>"};
    int steps = 0;
    auto draw = [&]() -> std::optional<QString> {
        if (lines.isEmpty()) return std::nullopt;
        return lines.takeFirst();
    };
    QuickTippDraw d = drawFontLine(draw, [&] { return ++steps > 0; });
    ASSERT_TRUE(d.verse);
    EXPECT_EQ(*d.verse, "<p><font>Vers</font></p>");
    EXPECT_EQ(steps, 2);

    lines = {"<p><Font>a</Font>", "<p><Font>b</Font>"};
    d = drawFontLine(draw);
    EXPECT_FALSE(d.verse);
    EXPECT_FALSE(d.cancelled);

    lines = {"x", "y", "z"};
    d = drawFontLine(draw, [] { return false; });
    EXPECT_TRUE(d.cancelled);
    EXPECT_EQ(lines.size(), 2);
}

TEST(HtmlFixture, StandardVerseFileGivesAVersePerParagraphAndFontLines) {
    QFile file(QStringLiteral(TAVELIN_DATA_DIR "/TIPP_DES_TAGES.HTM"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const HtmlFullRead read = readHtmlVerses(text);
    EXPECT_GE(read.verses.size(), 31);
    EXPECT_EQ(read.dateiEnde, Tail);
    int fontLines = 0;
    for (const QString& line : splitLines(text))
        fontLines += isFontLine(line);
    EXPECT_EQ(fontLines, read.verses.size() - 1); // the last entry is the empty tail
}

} // namespace
