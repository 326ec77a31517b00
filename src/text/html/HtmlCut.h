#pragma once
// Line and tag helpers of stationery pages. (Verse files are parsed as a browser
// parses them: HtmlVerses.h.)
//
// Everything works on decoded text. Tag tests ignore the case of ASCII letters only, so
// that a position found in the lowered text is the same position in the original.
#include <QString>
#include <QStringList>
#include <QStringView>

namespace html {

// Index of the first `needle` (ASCII, lower case) in `text` at or after `from`,
// ignoring the case of ASCII letters in `text`; -1 when absent.
qsizetype indexOfTag(QStringView text, QStringView needle, qsizetype from = 0);
inline bool containsTag(QStringView text, QStringView needle) {
    return indexOfTag(text, needle) >= 0;
}

// The lines of a text: CR LF, CR and LF each end a line; the line end is not part of
// the line and a final line end gives no empty last line.
QStringList splitLines(QStringView text);

} // namespace html
