/*
 * Checks randomIndex, which turns a float r in [0, 1) into a 1-based index, and stepIndex, which
 * moves a 1-based index by one with wrap-around. The cases fit floor(r·count) + 1: for count 10, r
 * 0.5 gives 6 and r 0.45 gives 5, and count 0 still gives 1.
 */
#include "text/Steps.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Steps, RandomIndex) {
    const float belowOne = std::nextafter(1.0f, 0.0f);
    struct Case {
        qint64 count;
        float r;
        qint64 index;
    };
    const Case cases[] = {
        {0, 0.0f, 1},         {0, belowOne, 1}, {1, belowOne, 1}, {365, 0.0f, 1},
        {365, belowOne, 365}, {10, 0.5f, 6},    {10, 0.45f, 5},   {100000, 0.5f, 50001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(randomIndex(c.count, c.r), c.index) << "count " << c.count << ", r " << c.r;
}

TEST(Steps, StepWrapsAround) {
    struct Case {
        qint64 index, count;
        int delta;
        qint64 expected;
    };
    // 32767 stepping to 32768 shows the result is not held to 16 bits. An index past count steps
    // to 1 either way, and 0 steps back to count.
    const Case cases[] = {
        {1, 5, +1, 2},         {5, 5, +1, 1}, // forward from the last gives 1
        {2, 5, -1, 1},         {1, 5, -1, 5}, // back from the first gives the last
        {1, 1, +1, 1},         {1, 1, -1, 1},
        {9, 5, +1, 1},         {9, 5, -1, 1}, // beyond the end: 1 either way
        {0, 5, +1, 1},         {0, 5, -1, 5},
        {1, 0, +1, 1},         {1, 0, -1, 0}, // empty list: 1/0 forward, 0/0 back
        {0, 0, +1, 1},         {0, 0, -1, 0},
        {40000, 40000, +1, 1}, {32767, 50000, +1, 32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepIndex(c.index, c.count, c.delta), c.expected)
            << c.index << " of " << c.count << " by " << c.delta;
}
