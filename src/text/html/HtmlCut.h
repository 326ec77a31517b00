#pragma once
// Line and tag helpers of HTML verse files and stationery pages, and the QuickTipp
// reading, which takes a single line that carries a font tag. (The full-list read
// parses the file as a browser does: HtmlVerses.h.)
//
// Everything works on decoded text. Tag tests ignore the case of ASCII letters only, so
// that a position found in the lowered text is the same position in the original.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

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

// QuickTipp: a line is a verse when it holds "<font" or "<FONT", exactly these two.
bool isFontLine(QStringView line);
struct QuickTippDraw {
    std::optional<QString> verse;
    bool cancelled = false;
};
// Draws lines until one is a font line. `drawLine` gives nullopt when the file is at
// its end (tested before every draw); `readStep` runs after every line that is not a
// verse and cancels with false.
QuickTippDraw drawFontLine(const std::function<std::optional<QString>()>& drawLine,
                           const std::function<bool()>& readStep = {});

} // namespace html
