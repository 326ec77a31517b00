// The notification body of a verse: escaped, styled only where the server shows
// markup, and a long verse cut after a whole word with "…".
#include "text/notify/NotificationText.h"
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

// Builds a run with no style flags set; the cases expect such a run to come out with no tags even
// when markup is shown.
StyledRun plain(const char* text) {
    return {QString::fromUtf8(text)};
}
// The flags are bold, italic and underline in that order, as the cases show: with markup,
// true/false/false gives <b>, and false/true/true gives <i><u>.
StyledRun styled(const char* text, bool b, bool i, bool u) {
    return {QString::fromUtf8(text), b, i, u};
}

// The limit counts characters before escaping, in UTF-16 units, ellipsis included. Twelve
// ampersands with limit 5 keep four plus "…". "abc😀😀😀" with limit 6 keeps 3 + 2 + 1 units rather
// than half a surrogate pair. "a bcdefghijklmnop" with limit 10 cuts inside the long word rather
// than going back to after "a".
TEST(NotificationText, BodyTable) {
    struct Case {
        const char* name;
        QList<StyledRun> runs;
        bool markup;
        qsizetype limit;
        const char* body;
    } cases[] = {
        {"markup characters escaped",
         {plain("Gott & Welt: 1 < 2 > 0 &amp;")},
         false,
         400,
         "Gott &amp; Welt: 1 &lt; 2 &gt; 0 &amp;amp;"},
        {"styles dropped without markup",
         {plain("Ein "), styled("Wort", true, true, true)},
         false,
         400,
         "Ein Wort"},
        {"styles as tags with markup",
         {plain("Ein "), styled("starkes", true, false, false), plain(" und "),
          styled("schräges & <x>", false, true, true)},
         true,
         400,
         "Ein <b>starkes</b> und <i><u>schräges &amp; &lt;x&gt;</u></i>"},
        {"runs of the same style join",
         {styled("a", true, false, false), styled("b", true, false, false)},
         true,
         400,
         "<b>ab</b>"},
        {"line ends and blanks at the ends",
         {plain("  \r\nEins\r\nZwei\rDrei\tvier \n ")},
         false,
         400,
         "Eins\nZwei\nDrei vier"},
        {"exactly at the limit stays whole", {plain("abcde fghij")}, false, 11, "abcde fghij"},
        {"cut after a whole word",
         {plain("Selig sind, die da Leid tragen")},
         false,
         16,
         "Selig sind, die…"},
        {"cut blank before the word", {plain("Selig sind die")}, false, 12, "Selig sind…"},
        {"one long word cut inside", {plain("Donaudampfschifffahrt")}, false, 10, "Donaudamp…"},
        {"a word ending early is not taken", {plain("a bcdefghijklmnop")}, false, 10, "a bcdefgh…"},
        {"escaping does not count", {plain("&&&&&&&&&&&&")}, false, 5, "&amp;&amp;&amp;&amp;…"},
        {"a character outside the BMP is not split", {plain("abc😀😀😀")}, false, 6, "abc😀…"},
        {"the cut keeps the styles before it",
         {styled("Fett und lang ", true, false, false), plain("weiter")},
         true,
         12,
         "<b>Fett und</b>…"},
        {"control characters as blanks",
         {plain("a\x01"
                "b\x7f"
                "c")},
         false,
         400,
         "a b c"},
    };
    for (const Case& c : cases) {
        // The loop runs every case in one test, so the trace tags any failure with its case's
        // name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(notificationBody(c.runs, c.markup, c.limit), QString::fromUtf8(c.body));
    }
}

// The verse is 400 copies of "Wort ", 2000 characters. The call omits the limit, so the default
// applies. The body must stay within NotificationBodyLimit, come within ten characters of it, and
// end on a whole word plus the ellipsis.
TEST(NotificationText, LongVerseIsCutNearTheDefaultLimit) {
    QString verse;
    while (verse.size() < 2000)
        verse += QStringLiteral("Wort ");
    const QString body = notificationBody({StyledRun{verse}}, false);
    EXPECT_LE(body.size(), NotificationBodyLimit);
    EXPECT_GT(body.size(), NotificationBodyLimit - 10);
    EXPECT_TRUE(body.endsWith(QStringLiteral("Wort…"))) << body.toStdString();
}

} // namespace
