/*
 * Checks the resize arithmetic: half-even rounding, the width the button row needs, and
 * layoutOnResize, which sets the bounds in a LayoutBounds from a window width and height. Each
 * case starts from a fresh designBounds() because layoutOnResize changes the bounds it is given
 * and, where a new size would be negative, keeps the ones already there.
 */
#include "text/LayoutMath.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

// Found by GoogleTest next to Rect, for readable failures.
static void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

// Exact halves, negative ones too, go to the even whole number, and anything off a half rounds to
// the nearest: 132.4999 gives 132 and -2.6 gives -3.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        long long expected;
    };
    const Case cases[] = {
        {132.5, 132}, {132.6, 133}, {133.5, 134}, {132.4999, 132}, {0.5, 0},   {1.5, 2},
        {2.5, 2},     {-0.5, 0},    {-1.5, -2},   {-2.5, -2},      {-2.6, -3}, {7.0, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << "value " << c.value;
}

TEST(NeededRowWidth, DependsOnThePicturesOfTheDesign) {
    LayoutBounds yellow = designBounds();
    EXPECT_EQ(neededRowWidth(yellow), 5435);

    // The grey random-draw pictures are 111 px wide.
    LayoutBounds grey = designBounds();
    // Only the two next-draw picture widths change here, yet the needed width changes with them,
    // so neededRowWidth is worked out from the bounds it is given.
    grey.cmdNextTip.width = grey.cmdNextTipA.width = 111 * TwipsPerPixel;
    EXPECT_EQ(neededRowWidth(grey), 1380 + 2400 + 1665 + 50);
}

// In these cases both margins are 2 % of the window size, rounded half-even, and Picture1 is the
// width less two margins: 6630 gives 133 and 6364. Text1 keeps left 540 and top 615 and is 610
// narrower and 745 shorter than Picture1. Picture3 sits right under Picture1, 670 high. The first
// four row lefts are 600 apart and cmdOKA is 1655 right of cmdNextTipA; below the needed width of
// 5435 the row starts at 1380.
TEST(LayoutOnResize, PanelsAndButtonRow) {
    struct Case {
        const char* name;
        int w, h;
        Rect picture1, text1, picture3;
        // Lefts of Picture2A, CommandZurückA, CommandVorA, cmdNextTipA, cmdOKA.
        int row[5];
    };
    const Case cases[] = {
        // 2 % of 6625 is 132.5: the margin is 132, the panel 6361 wide, right-aligned.
        {"half margin rounds to even",
         6625,
         5000,
         {132, 100, 6361, 4100},
         {540, 615, 5751, 3355},
         {132, 4200, 6361, 670},
         {2306, 2906, 3506, 4106, 5761}},
        {"132.6 rounds up",
         6630,
         5000,
         {133, 100, 6364, 4100},
         {540, 615, 5754, 3355},
         {133, 4200, 6364, 670},
         {2309, 2909, 3509, 4109, 5764}},
        {"narrower than the needed width packs the row",
         5000,
         4000,
         {100, 80, 4800, 3140},
         {540, 615, 4190, 2395},
         {100, 3220, 4800, 670},
         {1380, 1980, 2580, 3180, 4835}},
        {"wider than the needed width",
         6000,
         4000,
         {120, 80, 5760, 3140},
         {540, 615, 5150, 2395},
         {120, 3220, 5760, 670},
         {1705, 2305, 2905, 3505, 5160}},
        {"large window",
         30000,
         15000,
         {600, 300, 28800, 13700},
         {540, 615, 28190, 12955},
         {600, 14000, 28800, 670},
         {24745, 25345, 25945, 26545, 28200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutBounds b = designBounds();
        layoutOnResize(b, c.w, c.h);
        EXPECT_EQ(b.image1, (Rect{0, 0, c.w, c.h}));
        EXPECT_EQ(b.picture1, c.picture1);
        // The browser gets exactly Picture1's bounds at every size.
        EXPECT_EQ(b.webBrowser1, c.picture1);
        EXPECT_EQ(b.text1, c.text1);
        EXPECT_EQ(b.picture3, c.picture3);
        EXPECT_EQ(b.picture2A.left, c.row[0]);
        EXPECT_EQ(b.commandZurückA.left, c.row[1]);
        EXPECT_EQ(b.commandVorA.left, c.row[2]);
        EXPECT_EQ(b.cmdNextTipA.left, c.row[3]);
        EXPECT_EQ(b.cmdOKA.left, c.row[4]);
        // label1 and chkLoadTipsAtStartup keep their design bounds whatever the size.
        EXPECT_EQ(b.label1, designBounds().label1);
        EXPECT_EQ(b.chkLoadTipsAtStartup, designBounds().chkLoadTipsAtStartup);
    }
}

TEST(LayoutOnResize, PointerImagesLieUnderTheirRestImages) {
    LayoutBounds b = designBounds();
    layoutOnResize(b, 6625, 5000);
    const std::pair<const Rect*, const Rect*> pairs[] = {
        {&b.cmdOK, &b.cmdOKA},           {&b.cmdNextTip, &b.cmdNextTipA},
        {&b.commandVor, &b.commandVorA}, {&b.commandZurück, &b.commandZurückA},
        {&b.picture2, &b.picture2A},
    };
    for (const auto& [pointer, rest] : pairs) {
        EXPECT_EQ(pointer->left, rest->left);
        EXPECT_EQ(pointer->top, 0);
        EXPECT_EQ(pointer->width, rest->width);
    }
}

TEST(LayoutOnResize, NegativeSizesKeepThePreviousBounds) {
    LayoutBounds before = designBounds();
    layoutOnResize(before, 6625, 5000);

    // Picture1 would be 700 - 2 * 14 - 700 = -28 high, and Picture3, computed from the
    // old Picture1, negative too. The background still follows.
    LayoutBounds b = before;
    layoutOnResize(b, 6625, 700);
    EXPECT_EQ(b.image1, (Rect{0, 0, 6625, 700}));
    EXPECT_EQ(b.picture1, before.picture1);
    EXPECT_EQ(b.picture3, before.picture3);
    EXPECT_EQ(b.webBrowser1, before.webBrowser1);

    // Picture1 fits (68 high) but Text1 would not.
    b = before;
    // Here the margin is 16 and Picture1 is 800 − 32 − 700 = 68 high, but Text1 would be 68 − 745
    // high, so only Text1 keeps its old bounds while Picture3 moves up to 16 + 68 = 84.
    layoutOnResize(b, 6625, 800);
    EXPECT_EQ(b.picture1, (Rect{132, 16, 6361, 68}));
    EXPECT_EQ(b.text1, before.text1);
    EXPECT_EQ(b.picture3, (Rect{132, 84, 6361, 670}));

    // A minimised window: nothing but the button row changes.
    b = before;
    // Unlike the height of 700, with both sizes negative even the background keeps its old bounds.
    layoutOnResize(b, -120, -300);
    EXPECT_EQ(b.image1, before.image1);
    EXPECT_EQ(b.picture1, before.picture1);
    EXPECT_EQ(b.picture3, before.picture3);
}
