/*
 * Checks the date text of the window caption in German and English, and how saved window bounds
 * are fitted onto a screen of a given size.
 */
#include "text/Caption.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {
const QLocale German(QLocale::German, QLocale::Germany);
}

// The caption is the name, then five spaces, then the short date with the suffix n.Chr.
TEST(Caption, GermanCaptionOfTheTwelfthOfDecember2002) {
    EXPECT_EQ(captionWithDate(QStringLiteral("Tavelin"), QDate(2002, 12, 12), German),
              QStringLiteral("Tavelin     Do 12.12.2002 n.Chr."));
}

TEST(Caption, GermanWeekdaysCarryNoDot) {
    // Monday 9 to Sunday 15 December 2002; also checks the zero-padded day.
    const char* const expected[] = {"Mo 09.12.2002", "Di 10.12.2002", "Mi 11.12.2002",
                                    "Do 12.12.2002", "Fr 13.12.2002", "Sa 14.12.2002",
                                    "So 15.12.2002"};
    // Adds i to the day, so the loop covers the 9th to the 15th.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(shortDate(QDate(2002, 12, 9 + i), German), QLatin1String(expected[i]));
}

TEST(Caption, DatePartIsNumericInEveryLocale) {
    // Only the weekday follows the language; the order day.month.year stays.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(shortDate(QDate(2024, 2, 5), english), QStringLiteral("Mon 05.02.2024"));
}

TEST(RestoreWindowBounds, FitsTheSavedPositionToTheScreen) {
    // These are the current bounds most cases start from. The fields are left, top, width and
    // height, in the order the checks below read them.
    const Rect design{1620, 1185, 6750, 5715};
    const int sw = 19200, sh = 10800;
    struct Case {
        const char* name;
        Rect current;
        SavedPosition saved;
        Rect expected;
    };
    // Worked example for the edge case: left 15000 plus width 6750 ends at 21750, past 19200, so
    // left becomes 19200 minus 6750, which is 12450. Top 9000 plus 5715 passes 10800, so top
    // becomes 5085. An oversized width is cut to the screen width and left is set to 0. A saved
    // value that is missing keeps the current one.
    const Case cases[] = {
        {"fits as saved", design, {100, 200, 6000, 5000}, {100, 200, 6000, 5000}},
        {"larger than the screen is shrunk and moved",
         design,
         {3000, 2000, 30000, 20000},
         {0, 0, sw, sh}},
        {"right and bottom edges moved onto the screen",
         design,
         {15000, 9000, 6750, 5715},
         {12450, 5085, 6750, 5715}},
        {"edges exactly on the screen border stay",
         design,
         {12450, 5085, 6750, 5715},
         {12450, 5085, 6750, 5715}},
        {"negative left and top stay", design, {-300, -200, 6000, 5000}, {-300, -200, 6000, 5000}},
        {"missing values keep the current ones",
         design,
         {500, std::nullopt, std::nullopt, 4000},
         {500, 1185, 6750, 4000}},
        {"current bounds are fitted too",
         {18000, 0, 30000, 5715},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         {0, 0, sw, 5715}},
        // Setting a negative size fails, so the window keeps its size.
        {"negative size is not taken", design, {100, 100, -50, -1}, {100, 100, 6750, 5715}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fits the bounds to a 19200 by 10800 screen, and each field of the result is compared on
        // its own.
        const Rect r = restoreWindowBounds(c.current, c.saved, sw, sh);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}
