#include "text/FontShift.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

TEST(FontShift, MovesEachSizeOnce) {
    struct Case {
        const char* rtf;
        int p;
        const char* expected;
    };
    const Case cases[] = {
        {R"({\rtf1\pard\fs24 Vers\fs20 klein\par})", 2, R"({\rtf1\pard\fs26 Vers\fs22 klein\par})"},
        {R"(\fs24 a\fs22 b)", -2, R"(\fs22 a\fs20 b)"}, // the 22 made from 24 stays
        {R"(\fs26 a\fs24 b)", 2, R"(\fs28 a\fs26 b)"},
        {R"(\fs24)", 3, R"(\fs27)"},
        {R"(\fs24 x \fs24 y)", 1, R"(\fs25 x \fs25 y)"},
        {R"(\fs24)", 0, R"(\fs24)"},
        // the range ends: 16 and 140 move, 15 and 141 do not
        {R"(\fs16 \fs15 \fs12 \fs8)", 5, R"(\fs21 \fs15 \fs12 \fs8)"},
        {R"(\fs140 \fs141)", 2, R"(\fs142 \fs141)"},
        {R"(\fs100 \fs10)", -1, R"(\fs99 \fs10)"},
        {R"(\fs16)", -20, R"(\fs-4)"},
        // larger sizes are found by their leading digits
        {R"(\fs240)", 2, R"(\fs260)"},
        {R"(\fs999)", 1, R"(\fs1009)"},
        {R"(\fs1000)", 1, R"(\fs1010)"},
        {R"(\fs1600)", 2, R"(\fs1800)"},
        {R"(\fs156)", 2, R"(\fs156)"},
        // a plain, case-sensitive text search for "\fs" and the digits of the size
        {R"(\fs016)", 2, R"(\fs016)"},
        {R"(\FS24 \fs 24 \f24)", 2, R"(\FS24 \fs 24 \f24)"},
        {R"(\fs2)", 2, R"(\fs2)"},
        {R"(\fs)", 2, R"(\fs)"},
        {R"(\fs24\fs28)", 4, R"(\fs28\fs32)"},
        {"", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shiftFontSizes(QString::fromUtf8(c.rtf), c.p), QString::fromUtf8(c.expected))
            << c.rtf << " by " << c.p;
}

TEST(FontShift, NoSizeIsShiftedTwiceForAnyStep) {
    // Every size of the range side by side, each once: whatever p is, each one must
    // come out exactly p larger.
    QString rtf, expectedUp, expectedDown;
    for (int n = 16; n <= 140; ++n) {
        rtf += QStringLiteral("\\fs%1 ").arg(n);
        expectedUp += QStringLiteral("\\fs%1 ").arg(n + 7);
        expectedDown += QStringLiteral("\\fs%1 ").arg(n - 7);
    }
    EXPECT_EQ(shiftFontSizes(rtf, 7), expectedUp);
    EXPECT_EQ(shiftFontSizes(rtf, -7), expectedDown);
}
