// Rounds of "every verse once" and the day's verse, as pure functions.
#include "text/Round.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// Returns doubles in [0, 1) from a Mersenne Twister with a fixed seed. The engine sits in a
// shared_ptr so that every copy of the lambda advances the same state, and runs repeat exactly.
std::function<double()> seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// For each count, count draws must give count distinct verses below count. The next draw opens a
// new round, which must not repeat the verse drawn last.
TEST(Round, EveryVerseOnceThenANewRoundNotOpeningWithTheLast) {
    for (quint64 count : {1ull, 2ull, 7ull, 64ull, 65ull, 200ull}) {
        verseround::Round r = verseround::fresh(count, 42);
        const auto random = seeded(static_cast<unsigned>(count));
        std::set<quint64> first;
        for (quint64 i = 0; i < count; ++i)
            first.insert(*verseround::drawUnshown(r, random));
        EXPECT_EQ(first.size(), count) << count;
        EXPECT_LT(*first.rbegin(), count);

        const quint64 last = static_cast<quint64>(r.last);
        const quint64 opening = *verseround::drawUnshown(r, random);
        // With one verse there is no other to open with, so verse 0 comes again.
        if (count == 1) {
            EXPECT_EQ(opening, 0u);
            continue;
        }
        EXPECT_NE(opening, last) << count;
        // The verse shown last counts as shown in the new round.
        std::set<quint64> second{opening};
        // i + 2 < count runs count − 2 times. With the opening draw that makes count − 1 verses:
        // every one but last, which counts as already shown.
        for (quint64 i = 0; i + 2 < count; ++i)
            second.insert(*verseround::drawUnshown(r, random));
        EXPECT_EQ(second.size(), count - 1) << count;
        EXPECT_FALSE(second.count(last)) << count;
    }
    // An empty file gives no draw at all: drawUnshown returns an empty optional.
    verseround::Round none = verseround::fresh(0, 1);
    EXPECT_FALSE(verseround::drawUnshown(none, seeded(1)));
}

// Each of 30000 fresh rounds has verse 0 marked shown. Verses 1 to 3 should each get about 10000
// draws, within 400, and verse 0 none.
TEST(Round, UniformOverTheUnshown) {
    // Verse 0 is shown; draws from the other three come out alike.
    std::array<int, 4> hits{};
    const auto random = seeded(7);
    for (int i = 0; i < 30000; ++i) {
        verseround::Round r = verseround::fresh(4, 1);
        verseround::noteShown(r, 0);
        ++hits[*verseround::drawUnshown(r, random)];
    }
    EXPECT_EQ(hits[0], 0);
    for (int k = 1; k < 4; ++k)
        EXPECT_NEAR(hits[k], 10000, 400) << k;
}

// encode and decode take 1234 as a second value, and a round read with 1235 must be refused. So
// must a flip of bit 0x10 in every fifth byte, a missing last byte, or foreign text. For 130
// verses the stored form stays within 48 + 3 * 8 = 72 bytes.
TEST(Round, StoredFormReadsBackAndRefusesDamage) {
    verseround::Round r = verseround::fresh(130, 99);
    for (quint64 v : {0ull, 5ull, 64ull, 129ull})
        verseround::noteShown(r, v);
    const QByteArray bytes = verseround::encode(r, 1234);
    EXPECT_LE(bytes.size(), 48 + 3 * 8);
    const auto back = verseround::decode(bytes, 1234);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bits, r.bits);
    EXPECT_EQ(back->last, 129);
    EXPECT_EQ(back->identity, 99u);
    EXPECT_FALSE(verseround::decode(bytes, 1235)) << "another path's round";
    for (qsizetype i = 0; i < bytes.size(); i += 5) {
        QByteArray damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x10);
        EXPECT_FALSE(verseround::decode(damaged, 1234)) << i;
    }
    EXPECT_FALSE(verseround::decode(bytes.left(bytes.size() - 1), 1234));
    EXPECT_FALSE(
        verseround::decode(QByteArray("foreign stuff, not a round at all.............."), 1234));
}

// 13,000,000 bits are 1,625,000 bytes, so this bound of 2,097,152 bytes leaves the stored form
// little more than one bit per verse.
TEST(Round, ThirteenMillionVersesStayUnderTwoMegabytes) {
    const verseround::Round r = verseround::fresh(13'000'000, 1);
    EXPECT_LT(verseround::encode(r, 1).size(), 2 * 1024 * 1024);
}

// With the same identity 5, growing from 10 to 12 keeps verses 2 and 9 shown and leaves 10 and 11
// unshown. Shrinking to 5 keeps only verse 2 and resets last from 9 to -1. Another identity, or no
// round at all, starts empty.
TEST(Round, AChangedFileKeepsWhatItCan) {
    verseround::Round r = verseround::fresh(10, 5);
    verseround::noteShown(r, 2);
    verseround::noteShown(r, 9);
    const verseround::Round grown = verseround::fitted(r, 12, 5);
    EXPECT_TRUE(grown.isShown(2));
    EXPECT_TRUE(grown.isShown(9));
    EXPECT_FALSE(grown.isShown(10));
    EXPECT_FALSE(grown.isShown(11));
    const verseround::Round shrunk = verseround::fitted(r, 5, 5);
    EXPECT_EQ(shrunk.shownCount(), 1u);
    EXPECT_EQ(shrunk.last, -1) << "the last verse left the file";
    const verseround::Round replaced = verseround::fitted(r, 10, 6);
    EXPECT_EQ(replaced.shownCount(), 0u);
    EXPECT_EQ(verseround::fitted(std::nullopt, 3, 5).shownCount(), 0u);
}

// For each count and key, count consecutive days give count distinct verses, and the same day
// gives the same verse. The first day shifts with key % 97. Keys 1 and 2 over 100 days of 1000
// verses may agree on fewer than 10 days.
TEST(DayVerse, EachVerseOnceOverAsManyDaysAndTheSameForTheSameFile) {
    for (quint64 count : {1ull, 2ull, 12ull, 365ull, 1000ull}) {
        for (quint64 key : {0ull, 17ull, 0xdeadbeefcafeull}) {
            std::set<quint64> seen;
            const qint64 from = 2461000 + static_cast<qint64>(key % 97);
            for (qint64 d = from; d < from + static_cast<qint64>(count); ++d)
                seen.insert(dayVerse(count, key, d));
            EXPECT_EQ(seen.size(), count) << count << " " << key;
            EXPECT_EQ(dayVerse(count, key, from), dayVerse(count, key, from));
        }
    }
    // Another file, another order.
    int same = 0;
    for (qint64 d = 0; d < 100; ++d)
        same += dayVerse(1000, 1, d) == dayVerse(1000, 2, d);
    EXPECT_LT(same, 10);
}

} // namespace
