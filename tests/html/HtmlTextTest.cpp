// The text of an HTML verse, as the command line prints it.
#include <gtest/gtest.h>

#include "text/html/HtmlText.h"

namespace {

// One case holds a name for the test output, the verse HTML and the plain text expected.
struct Case {
    const char* name;
    const char* html;
    const char* text;
};

// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PlainText : public testing::TestWithParam<Case> {};

// plainText takes decoded HTML as a QString and returns the text a reader sees, with line breaks
// as '\n'.
TEST_P(PlainText, IsWhatAReaderSees) {
    const Case& c = GetParam();
    EXPECT_EQ(html::plainText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text));
}

// Numeric references to 0, to a surrogate and to a number beyond Unicode each become U+FFFD.
// Unknown references, references with no semicolon and references with no digits stay as written.
// White space collapses to single blanks, br and block tags give line breaks, and runs of empty
// lines shrink to one blank line. A '<' that opens no tag stays as text. Script, style, comments,
// an unclosed tag and the rest after an unclosed script give no text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainText,
    testing::Values(
        Case{"FontLine",
             "<p><font face=\"Georgia\" size=\"4\"><b>Röm 12,21</b> Laß dich nicht</font></p>",
             "Röm 12,21 Laß dich nicht"},
        Case{"NamedReferences", "R&ouml;m &amp; Co &lt;b&gt; &bdquo;so&ldquo;&nbsp;x",
             "Röm & Co <b> „so“\u00a0x"},
        Case{"NumberReferences", "&#228;&#xFC;&#XDF; &#0; &#xD800; &#99999999999;",
             "äüß \ufffd \ufffd \ufffd"},
        Case{"UnknownOrOpenReferencesStay", "&bogus; &amp &#; &#x; a&b",
             "&bogus; &amp &#; &#x; a&b"},
        Case{"NumberReferencesWithoutSemicolonStay", "&#228 x &#xFC y", "&#228 x &#xFC y"},
        Case{"WhiteSpaceCollapses", "  Ein \t\r\n  Vers  ", "Ein Vers"},
        Case{"BreaksAndBlocks", "Zeile 1<br>Zeile 2<BR/><p>Absatz</p><div>Block</div>",
             "Zeile 1\nZeile 2\nAbsatz\nBlock"},
        Case{"EmptyLinesCollapse", "<p></p><p>a</p><br><br><br>b<br><br>", "a\n\nb"},
        Case{"LessThanThatOpensNoTag", "1 < 2 und 3 <= 4", "1 < 2 und 3 <= 4"},
        Case{"QuotedGreaterThanInAttribute", "<font title=\"a > b\">Vers</font>", "Vers"},
        Case{"ScriptAndStyleAreNoText",
             "<style>p{color:red}</style>Vers<script>if (a < b) x();</script> Ende", "Vers Ende"},
        Case{"CommentIsNoText", "Ein<!-- <b>nicht</b> --> Vers", "Ein Vers"},
        Case{"UnclosedTagEndsTheText", "Vers <font face=\"x", "Vers"},
        Case{"UnclosedScriptHidesTheRest", "Vers<script>x", "Vers"}));

} // namespace
