// The recent-files list on a copy of its settings section.
#include "text/files/RecentList.h"

#include <gtest/gtest.h>

using namespace files;

namespace {
// Fills the slots Recent1 to Recent(n) with "/v/f1.txt" to "/v/f<n>.txt".
RecentSection filled(int n) {
    RecentSection s;
    for (int k = 1; k <= n; ++k)
        s.insert(recentKey(k), QStringLiteral("/v/f%1.txt").arg(k));
    return s;
}
} // namespace

// RecentDateien reads Recent1 upward and stops at the first missing key or at the value "1".
// Captions are file names without folders, recentzahl is their count, and clearing is enabled when
// there is any.
TEST(RecentList, RebuildStopsAtFirstEmptySlotOrNameOne) {
    struct Case {
        const char* name;
        RecentSection section;
        QStringList captions;
    };
    // With Recent3 missing, only f1 and f2 show, although Recent4 to Recent6 still hold paths.
    RecentSection gap = filled(6);
    gap.remove(QStringLiteral("Recent3"));
    RecentSection one = filled(5);
    // A stored "1" counts as an empty slot, so the list ends before Recent2.
    one.insert(QStringLiteral("Recent2"), QStringLiteral("/somewhere/1"));
    const Case cases[] = {
        {"empty", {}, {}},
        {"full",
         filled(9),
         {"f1.txt", "f2.txt", "f3.txt", "f4.txt", "f5.txt", "f6.txt", "f7.txt", "f8.txt",
          "f9.txt"}},
        {"gap by hand", gap, {"f1.txt", "f2.txt"}},
        {"stored name 1", one, {"f1.txt"}},
    };
    for (const Case& c : cases) {
        const RecentMenu menu = RecentDateien(c.section);
        EXPECT_EQ(menu.captions, c.captions) << c.name;
        EXPECT_EQ(menu.recentzahl, c.captions.size()) << c.name;
        EXPECT_EQ(menu.clearEnabled, !c.captions.isEmpty()) << c.name;
    }
}

TEST(RecentList, TenthFileShiftsTheOldestOut) {
    RecentSection s = filled(9);
    // With nine entries, each path moves one key down (Recent1 to Recent0, up to Recent9 to
    // Recent8), and the new file goes into Recent9. Recent0 keeps the old f1 but is not shown, so
    // the captions begin with f2.
    const RecentMenu menu = addRecent(s, 9, QStringLiteral("/neu/zehn.rtf"));
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(s.value(recentKey(k)), QStringLiteral("/v/f%1.txt").arg(k + 1)) << k;
    EXPECT_EQ(s.value(QStringLiteral("Recent9")), QStringLiteral("/neu/zehn.rtf"));
    EXPECT_EQ(menu.recentzahl, 9);
    EXPECT_EQ(menu.captions.first(), QStringLiteral("f2.txt"));
    EXPECT_EQ(menu.captions.last(), QStringLiteral("zehn.rtf"));
}

// The edge every user meets: the ninth file still fits, nothing is shifted.
TEST(RecentList, NinthFileTakesTheLastSlot) {
    RecentSection s = filled(8);
    // With eight entries the new file goes into slot recentzahl + 1, Recent9, and nothing moves.
    const RecentMenu menu = addRecent(s, 8, QStringLiteral("/neu/neun.rtf"));
    EXPECT_EQ(menu.recentzahl, 9);
    EXPECT_EQ(s.value(QStringLiteral("Recent9")), QStringLiteral("/neu/neun.rtf"));
    EXPECT_EQ(s.value(QStringLiteral("Recent1")), QStringLiteral("/v/f1.txt"));
    EXPECT_FALSE(s.contains(QStringLiteral("Recent0")));
    ASSERT_EQ(menu.captions.size(), 9);
    EXPECT_EQ(menu.captions.first(), QStringLiteral("f1.txt"));
    EXPECT_EQ(menu.captions.last(), QStringLiteral("neun.rtf"));
}

TEST(RecentList, ShiftReadsMissingKeysAsOne) {
    RecentSection s = filled(2);
    // Runterrücken copies each key K+1 into K for K from 0 to 8 and reads a missing key as "1".
    // Here Recent3 to Recent9 are missing, so Recent2 to Recent8 become "1"; Recent9 itself is not
    // written.
    Runterrücken(s);
    EXPECT_EQ(s.value(QStringLiteral("Recent0")), QStringLiteral("/v/f1.txt"));
    EXPECT_EQ(s.value(QStringLiteral("Recent1")), QStringLiteral("/v/f2.txt"));
    EXPECT_EQ(s.value(QStringLiteral("Recent2")), QStringLiteral("1"));
    EXPECT_EQ(s.value(QStringLiteral("Recent8")), QStringLiteral("1"));
    EXPECT_FALSE(s.contains(QStringLiteral("Recent9")));
}

TEST(RecentList, AddingAfterAGapFillsItAndShowsTheLaterSlotsAgain) {
    RecentSection s = filled(6);
    s.remove(QStringLiteral("Recent3"));
    const RecentMenu before = RecentDateien(s);
    // recentzahl is 2 because the list ends at the gap, so the new file fills Recent3. The
    // following rebuild walks on through Recent4 to Recent6, giving six entries.
    const RecentMenu after = addRecent(s, before.recentzahl, QStringLiteral("/x/neu.txt"));
    EXPECT_EQ(s.value(QStringLiteral("Recent3")), QStringLiteral("/x/neu.txt"));
    EXPECT_EQ(after.recentzahl, 6);
    EXPECT_EQ(after.captions.at(2), QStringLiteral("neu.txt"));
    EXPECT_EQ(after.captions.at(5), QStringLiteral("f6.txt"));
}

// Adding does not look for the same path already in the list.
TEST(RecentList, SameFileTwiceTakesTwoSlots) {
    RecentSection s;
    RecentMenu m = addRecent(s, 0, QStringLiteral("/a/b.txt"));
    m = addRecent(s, m.recentzahl, QStringLiteral("/a/b.txt"));
    EXPECT_EQ(m.captions, QStringList({"b.txt", "b.txt"}));
}

TEST(RecentList, OpeningReadsTheSlotOrNichtGefunden) {
    const RecentSection s = filled(2);
    // Slot numbers count from 1; a missing slot gives the text "Nicht gefunden.".
    EXPECT_EQ(recentEntry(s, 2), QStringLiteral("/v/f2.txt"));
    EXPECT_EQ(recentEntry(s, 3), QStringLiteral("Nicht gefunden."));
}

TEST(RecentList, ClearingListsAllNineLines) {
    const RecentSection s = filled(2);
    // All nine slot numbers are listed, each with "\r\n"; an empty slot keeps the blank after its
    // number.
    EXPECT_EQ(recentListing(s), QStringLiteral("1 /v/f1.txt\r\n2 /v/f2.txt\r\n3 \r\n4 \r\n5 \r\n6 "
                                               "\r\n7 \r\n8 \r\n9 \r\n"));
    // The clear question puts the question and an empty line before the same listing.
    EXPECT_TRUE(recentClearQuestion(s).startsWith(
        QStringLiteral("Die Merk-Liste mit den bisher geöffneten Dateien löschen? (Die Dateien "
                       "bleiben unberührt)\r\n\r\n1 /v/f1.txt\r\n")));
    EXPECT_EQ(recentClearTitle(QStringLiteral("Tavelin")), QStringLiteral("Tavelin - Merkliste"));
}
