#pragma once
// The window caption with today's date, and the saved window position fitted to the
// screen.
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

#include "text/LayoutMath.h"

// "Ddd dd.mm.yyyy": the stand-alone short weekday of the locale ("Do", no dot in
// German), then day, month and four-digit year.
QString shortDate(const QDate& date, const QLocale& locale);

// The designed caption, five blanks, the date and " n.Chr.".
QString captionWithDate(const QString& caption, const QDate& date, const QLocale& locale);

// The saved bounds of the window (each dimension may be missing or unreadable and
// then stays as it was), shrunk to the screen and moved so that the right and bottom
// edges lie on it. Negative left or top edges stay as they are.
struct SavedPosition {
    std::optional<double> left, top, width, height;
};
Rect restoreWindowBounds(const Rect& current, const SavedPosition& saved, int screenWidth,
                         int screenHeight);
