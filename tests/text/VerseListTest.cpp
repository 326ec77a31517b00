/*
 * Checks that a VerseList hands out its entries by 1-based index, in the order they were appended,
 * whatever their source. Entries come from plain strings, from slices of shared byte buffers, or
 * from a maker object. Buffer slices are decoded only when read, as UTF-8 or Windows-1252
 * according to the flag given with the buffer. Maker entries are built on each read, and the list
 * owns the maker until it is cleared.
 */
#include "text/VerseList.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

TEST(VerseList, DecodesBufferEntriesOnUse) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool utf8;
        qint64 start, length;
        QString expected;
    };
    // Start and length count bytes, not letters: in "x\r\x80 5" the slice 2..4 is 0x80, space and
    // '5', which read as "€ 5" in Windows-1252.
    const Case cases[] = {
        {"Windows-1252 umlaut", "K\xe4se\r\n", false, 0, 4, QStringLiteral("Käse")},
        {"Windows-1252 euro, unlike Latin-1", "x\r\x80 5", false, 2, 3, QStringLiteral("€ 5")},
        {"Windows-1252 quotes", "\x84Hallo\x93", false, 0, 7, QStringLiteral("„Hallo“")},
        {"UTF-8", "Gr\xc3\xbc\xc3\x9f Gott", true, 0, 11, QStringLiteral("Grüß Gott")},
        {"UTF-8 euro", "\xe2\x82\xac", true, 0, 3, QStringLiteral("€")},
        {"empty line", "a\r\r", false, 2, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VerseList list;
        // The returned number names the buffer for appendLine; each buffer carries its own
        // encoding.
        const int b = list.addBuffer(std::make_shared<const QByteArray>(c.bytes), c.utf8);
        list.appendLine(b, c.start, c.length);
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.at(1), c.expected);
    }
}

// The order of entries follows the order of the append calls, not the offsets inside a buffer.
TEST(VerseList, MixesStringAndBufferEntriesInOrder) {
    VerseList list;
    list.append(QStringLiteral("erste"));
    {
        // The list keeps the buffer alive after its maker lets go of it.
        auto ansi = std::make_shared<const QByteArray>("\xe4\r\n\x80");
        const int b = list.addBuffer(ansi, false);
        // Byte 3 of the buffer is 0x80, so the second entry reads "€" although it lies after the
        // 0xe4 used by the third.
        list.appendLine(b, 3, 1);
        list.appendLine(b, 0, 1);
    }
    list.append(QStringLiteral("mitte"));
    const int u = list.addBuffer(std::make_shared<const QByteArray>("\xc3\xa4"), true);
    list.appendLine(u, 0, 2);

    const QStringList expected = {"erste", "€", "ä", "mitte", "ä"};
    EXPECT_EQ(list.count(), 5);
    EXPECT_EQ(list.toStringList(), expected);
    for (qint64 i = 1; i <= 5; ++i)
        EXPECT_EQ(list.at(i), expected.at(i - 1)) << i;
}

TEST(VerseList, OutsideTheRangeIsEmpty) {
    VerseList list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.at(1), QString());
    list.append(QStringLiteral("a"));
    list.append(QStringLiteral("b"));
    // With two entries only 1 and 2 are inside; 0, negative and too-large indices read as an empty
    // string rather than failing.
    for (qint64 index : {qint64(0), qint64(-1), qint64(3), qint64(40000)}) {
        EXPECT_FALSE(list.contains(index)) << index;
        EXPECT_TRUE(list.at(index).isEmpty()) << index;
    }
    EXPECT_TRUE(list.contains(1));
    EXPECT_TRUE(list.contains(2));

    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.at(1).isEmpty());
    EXPECT_TRUE(list.toStringList().isEmpty());
}

namespace {
// Entries made from their index, counting how often one was made.
class NumberedEntries : public EntryMaker {
  public:
    QString entry(qsizetype index) const override {
        ++made;
        return QStringLiteral("Vers %1").arg(index);
    }
    // Mutable so that the const entry() can still count its calls.
    mutable int made = 0;
};
} // namespace

TEST(VerseList, MadeEntriesAreMadeWhenUsedAndReleasedWithTheList) {
    auto maker = std::make_shared<NumberedEntries>();
    const std::weak_ptr<NumberedEntries> alive = maker;
    VerseList list;
    list.append(QStringLiteral("davor"));
    const int id = list.addMaker(std::move(maker));
    list.appendMade(id, 4);
    list.appendMade(id, 0);
    // Appending only records the maker and the index; nothing is built yet.
    EXPECT_EQ(alive.lock()->made, 0);
    EXPECT_EQ(list.toStringList(), QStringList({QStringLiteral("davor"), QStringLiteral("Vers 4"),
                                                QStringLiteral("Vers 0")}));
    EXPECT_EQ(list.at(3), QStringLiteral("Vers 0"));
    // Two entries built by toStringList and one more by at(3) make three, so a built entry is not
    // kept between reads.
    EXPECT_EQ(alive.lock()->made, 3);
    list.clear();
    // The maker was moved into the list, so clearing the list drops its last owner.
    EXPECT_TRUE(alive.expired());
}
