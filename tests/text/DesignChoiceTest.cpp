#include "text/DesignChoice.h"

#include <gtest/gtest.h>

using DesignChoice::Desktop;

TEST(DesignChoice, ThePortalDecidesWhenItAnswersElseThePalette) {
    struct Case {
        Desktop desktop;
        bool dark;
    };
    const Case cases[] = {
        {{1u, 255}, true},            // the portal prefers dark on a light palette
        {{0u, 30}, false},            // "no preference" is light, whatever the palette
        {{2u, 30}, false},            // prefers light
        {{7u, 30}, false},            // a value the portal does not define
        {{std::nullopt, 30}, true},   // no portal: a dark window colour
        {{std::nullopt, 127}, true},  // just below the middle
        {{std::nullopt, 128}, false}, // the middle counts as light
        {{std::nullopt, 239}, false}, // the usual light palette
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignChoice::prefersDark(c.desktop), c.dark)
            << "scheme " << (c.desktop.colorScheme ? int(*c.desktop.colorScheme) : -1)
            << ", lightness " << c.desktop.windowLightness;
}

TEST(DesignChoice, DarkWhenChosenOrWhileFollowingADarkDesktop) {
    struct Case {
        double chosen;
        bool follow, desktopDark;
        double shown;
    };
    const Case cases[] = {
        // Not following: the choice as it is, the desktop does not count.
        {0, false, true, 0},
        {1, false, true, 1},
        {2, false, true, 2},
        {3, false, false, 3},
        {4, false, true, 4}, // a value that names no design stays itself (yellow)
        // Following a light desktop: the light design the user chose; Dunkel stays.
        {0, true, false, 0},
        {1, true, false, 1},
        {2, true, false, 2},
        {3, true, false, 3},
        // Following a dark desktop: dark, whatever was chosen.
        {0, true, true, 3},
        {1, true, true, 3},
        {2, true, true, 3},
        {3, true, true, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignChoice::shown(c.chosen, c.follow, c.desktopDark), c.shown)
            << "chosen " << c.chosen << ", follow " << c.follow << ", dark " << c.desktopDark;
}
