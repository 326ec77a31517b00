// The stored rounds: a whole round by single-word draws, a damaged word or a changed
// file, and a folder that cannot hold them.
#include "platform/RoundStore.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

std::function<double()> seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

TEST(RoundStore, EveryVerseOnceAcrossStoresOfOneFolder) {
    QTemporaryDir dir;
    const QString verses = dir.filePath(QStringLiteral("v.txt"));
    const auto random = seeded(3);
    QSet<quint64> seen;
    for (int i = 0; i < 500; ++i) {
        // A store of its own for each draw, as one program start each.
        RoundStore store(dir.filePath(QStringLiteral("state")));
        const std::optional<quint64> v = store.draw(verses, 500, 7, random);
        ASSERT_TRUE(v);
        ASSERT_LT(*v, 500u);
        seen.insert(*v);
    }
    EXPECT_EQ(seen.size(), 500);
    RoundStore store(dir.filePath(QStringLiteral("state")));
    EXPECT_LT(QFile(store.fileFor(verses)).size(), 48 + 10 * 8);
}

TEST(RoundStore, NotedVersesAreNotDrawnAndADamagedWordStartsANewRound) {
    QTemporaryDir dir;
    const QString verses = dir.filePath(QStringLiteral("v.txt"));
    RoundStore store(dir.filePath(QStringLiteral("state")));
    const auto random = seeded(5);
    for (quint64 v = 0; v < 100; v += 2)
        store.note(verses, 100, 1, v);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(*store.draw(verses, 100, 1, random) % 2, 1u);

    QFile file(store.fileFor(verses));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Every word of the round changed in one byte.
    for (qint64 word = 0; word < 2; ++word) {
        file.seek(48 + 8 * word + 3);
        file.write("\x5a", 1);
    }
    file.close();
    // The whole round is found damaged: a new round, every verse again.
    QSet<quint64> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(*store.draw(verses, 100, 1, random));
    EXPECT_EQ(seen.size(), 100);
}

TEST(RoundStore, WithoutAFolderTheDrawStillWorks) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("state")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RoundStore store(dir.filePath(QStringLiteral("state")));
    RoundStore none{QString()};
    const auto random = seeded(9);
    for (int i = 0; i < 10; ++i) {
        EXPECT_LT(*store.draw(dir.filePath(QStringLiteral("v.txt")), 3, 1, random), 3u);
        EXPECT_LT(*none.draw(dir.filePath(QStringLiteral("v.txt")), 3, 1, random), 3u);
    }
    EXPECT_FALSE(store.draw(dir.filePath(QStringLiteral("v.txt")), 0, 1, random));
}

} // namespace
