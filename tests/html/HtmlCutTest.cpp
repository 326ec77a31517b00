// The QuickTipp font-line draw of HTML verse files.
#include <gtest/gtest.h>

#include <QStringList>

#include "text/html/HtmlCut.h"

using namespace html;

namespace {

// Only the all-lowercase "<p><font" and the all-uppercase "<P><FONT" spellings count as font
// lines. Mixed case such as "<Font" is no font line, and neither is a paragraph without a font
// tag.
TEST(QuickTipp, OnlyTheTwoSpellingsOfTheFontTagCount) {
    EXPECT_TRUE(isFontLine(u"<p><font size=2>Vers</font>"));
    EXPECT_TRUE(isFontLine(u"<P><FONT SIZE=2>Vers</FONT>"));
    EXPECT_FALSE(isFontLine(u"<p><Font size=2>Vers</Font>"));
    EXPECT_FALSE(isFontLine(u"<p>Vers</p>"));
}

TEST(QuickTipp, DrawsUntilAFontLineOrTheEnd) {
    QStringList lines = {"<html>", "<body>", "<p><font>Vers</font></p>"};
    int steps = 0;
    // Draw callback that hands out the lines one at a time and gives nullopt once none are left.
    auto draw = [&]() -> std::optional<QString> {
        if (lines.isEmpty()) return std::nullopt;
        return lines.takeFirst();
    };
    QuickTippDraw d = drawFontLine(draw, [&] { return ++steps > 0; });
    ASSERT_TRUE(d.verse);
    EXPECT_EQ(*d.verse, "<p><font>Vers</font></p>");
    // Three lines are drawn, the third being the font line, and the step check has been asked
    // twice by then.
    EXPECT_EQ(steps, 2);

    // Both lines use "<Font", which does not count, so the draw runs to the end without a verse
    // and without a cancel.
    lines = {"<p><Font>a</Font>", "<p><Font>b</Font>"};
    d = drawFontLine(draw);
    EXPECT_FALSE(d.verse);
    EXPECT_FALSE(d.cancelled);

    lines = {"x", "y", "z"};
    d = drawFontLine(draw, [] { return false; });
    EXPECT_TRUE(d.cancelled);
    // The check answers false, so only the first of the three lines is taken before the draw
    // reports cancelled.
    EXPECT_EQ(lines.size(), 2);
}

} // namespace
