/*
 * Checks how verse text is prepared for speech. spokenReference rewrites a Bible reference at the
 * start of a text into German words, and spokenVerse also joins the lines. A reference gets its
 * book's spoken name and its ordinal as a word (1. gives Erster or Erstes). Chapter and verse
 * become "Vers n", or "Verse a bis b" for a range, and f. and ff. become "und folgender" and "und
 * folgende". Text with no valid reference at its start comes back unchanged.
 */
#include "text/speech/SpokenText.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

using speech::spokenReference;
using speech::spokenVerse;

TEST(SpokenText, ReferenceAtTheStartInWords) {
    struct Case {
        const char16_t* text;
        const char16_t* spoken;
    };
    // Leading blanks and the text after the reference keep their place. "21:4" reads like "21,4",
    // and an en dash with blanks around it marks a range like a hyphen. The refusals require the
    // number that tells a letter or a book of Moses apart, and that number must exist. A verse may
    // end in a letter such as b but not in x, and a chapter has at most three digits.
    const Case cases[] = {
        {u"Ps 118,24 Dies ist der Tag.", u"Psalm 118, Vers 24 Dies ist der Tag."},
        {u"1.Kor 13,4-7", u"Erster Korinther 13, Verse 4 bis 7"},
        {u"1. Kor 13, 4 – 7: Die Liebe", u"Erster Korinther 13, Verse 4 bis 7: Die Liebe"},
        {u"2 Kor 5,17", u"Zweiter Korinther 5, Vers 17"},
        {u"1.Mo 1,1", u"Erstes Buch Mose 1, Vers 1"},
        {u"5. Mose 6,5", u"Fünftes Buch Mose 6, Vers 5"},
        {u"Joh 3,16", u"Johannes 3, Vers 16"},
        {u"1.Joh 4,16b", u"Erster Johannes 4, Vers 16b"},
        {u"3.Joh 2", u"Dritter Johannes 2"},
        {u"Röm 8,28f.", u"Römer 8, Vers 28 und folgender"},
        {u"Mt 5,3ff. Selig sind", u"Matthäus 5, Vers 3 und folgende Selig sind"},
        {u"Offb 21:4", u"Offenbarung 21, Vers 4"},
        {u"Ps. 23\nDer Herr ist mein Hirte", u"Psalm 23\nDer Herr ist mein Hirte"},
        {u"  Jes 40,31", u"  Jesaja 40, Vers 31"},
        {u"Psalm 90,12", u"Psalm 90, Vers 12"},
        {u"2.Thess 3,3", u"Zweiter Thessalonicher 3, Vers 3"},
        {u"1.Petr 5,7", u"Erster Petrus 5, Vers 7"},
        {u"Hld 8,6", u"Hoheslied 8, Vers 6"},
        {u"Klgl 3,22-23", u"Klagelieder 3, Verse 22 bis 23"},
        {u"Phlm 1,7", u"Philemon 1, Vers 7"},
        {u"Zef 3,17", u"Zefanja 3, Vers 17"},
        {u"Apg 2,42", u"Apostelgeschichte 2, Vers 42"},
        {u"Sir 1,1", u"Sirach 1, Vers 1"},
        {u"2.Makk 7,9", u"Zweiter Makkabäer 7, Vers 9"},
        // No reference at the start: the text as it is.
        {u"Dies ist der Tag (Ps 118,24)", u"Dies ist der Tag (Ps 118,24)"},
        {u"Am 5. Tag ruhte er", u"Am 5. Tag ruhte er"},
        {u"Kor 13,4", u"Kor 13,4"},       // a letter of several needs its number
        {u"3.Kor 1,1", u"3.Kor 1,1"},     // there are only two
        {u"6. Mose 1,1", u"6. Mose 1,1"}, // and five books of Moses
        {u"Ps 118,24x", u"Ps 118,24x"},   // not a verse
        {u"Ps 1000,1", u"Ps 1000,1"},     // no chapter has four digits
        {u"3 Dinge sind gut", u"3 Dinge sind gut"},
        {u"Psalmen singen wir", u"Psalmen singen wir"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spokenReference(QStringView(c.text)), QString::fromUtf16(c.spoken))
            << QString::fromUtf16(c.text).toStdString();
}

// Each abbreviation followed by " 1,2" must be rewritten and end with " 1, Vers 2". This checks
// only that the abbreviation is recognised, not which name it is spoken as.
TEST(SpokenText, EveryLutherAbbreviationIsKnown) {
    const char16_t* abbreviations[] = {
        u"1.Mo",  u"2.Mo",   u"3.Mo",   u"4.Mo",    u"5.Mo",    u"Jos",   u"Ri",    u"Rut",
        u"1.Sam", u"2.Sam",  u"1.Kön",  u"2.Kön",   u"1.Chr",   u"2.Chr", u"Esr",   u"Neh",
        u"Est",   u"Hiob",   u"Ps",     u"Spr",     u"Pred",    u"Hld",   u"Jes",   u"Jer",
        u"Klgl",  u"Hes",    u"Dan",    u"Hos",     u"Joel",    u"Am",    u"Obd",   u"Jona",
        u"Mi",    u"Nah",    u"Hab",    u"Zef",     u"Hag",     u"Sach",  u"Mal",   u"Mt",
        u"Mk",    u"Lk",     u"Joh",    u"Apg",     u"Röm",     u"1.Kor", u"2.Kor", u"Gal",
        u"Eph",   u"Phil",   u"Kol",    u"1.Thess", u"2.Thess", u"1.Tim", u"2.Tim", u"Tit",
        u"Phlm",  u"1.Petr", u"2.Petr", u"1.Joh",   u"2.Joh",   u"3.Joh", u"Hebr",  u"Jak",
        u"Jud",   u"Offb"};
    for (const char16_t* a : abbreviations) {
        const QString text = QString::fromUtf16(a) + QStringLiteral(" 1,2");
        const QString spoken = spokenReference(text);
        EXPECT_NE(spoken, text) << text.toStdString();
        EXPECT_TRUE(spoken.endsWith(QStringLiteral(" 1, Vers 2"))) << spoken.toStdString();
    }
}

// CRLF becomes \n, blank lines and blanks at line ends go, and a text of only a line end gives an
// empty string.
TEST(SpokenText, VerseLinesJoinedWithoutBlankLines) {
    EXPECT_EQ(spokenVerse(u"Ps 118,24\r\n\r\n  Dies ist der Tag  \r\n"),
              QStringLiteral("Psalm 118, Vers 24\nDies ist der Tag"));
    EXPECT_EQ(spokenVerse(u"\r\n"), QString());
}
