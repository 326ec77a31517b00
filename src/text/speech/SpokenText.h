#pragma once
// What the program reads aloud: a verse as plain text, a Bible reference at its start
// given in words, so that a speech engine says "Psalm 118, Vers 24" and not "P s 118
// Komma 24".
#include <QString>
#include <QStringView>

namespace speech {

// The text with a Bible reference at its very start (after blanks) in words:
// "Ps 118,24" as "Psalm 118, Vers 24", "1.Kor 13,4-7" as "Erster Korinther 13, Verse 4
// bis 7", "Joh 3,16f." as "Johannes 3, Vers 16 und folgender". A book is known by its
// Luther abbreviation ("1.Mo", "Ps", "Offb"), common variants ("1. Kor", "1 Kor",
// "1. Mose", "Psalm") or its name. A chapter without verse counts only where nothing
// but a line end follows. Text that starts otherwise comes back unchanged; so does a
// reference anywhere else.
QString spokenReference(QStringView text);

// A verse as the engine is given it: the shown text's paragraphs (CR LF, CR or LF)
// joined by line ends, blank lines dropped, and the reference at its start in words.
QString spokenVerse(QStringView shownText);

} // namespace speech
