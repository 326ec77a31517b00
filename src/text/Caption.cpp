#include "text/Caption.h"

QString shortDate(const QDate& date, const QLocale& locale) {
    QString day = locale.standaloneDayName(date.dayOfWeek(), QLocale::ShortFormat);
    // Some locales' short names end in a dot; the caption wants the bare abbreviation.
    if (day.endsWith(QLatin1Char('.'))) day.chop(1);
    return day + QLatin1Char(' ') + date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString captionWithDate(const QString& caption, const QDate& date, const QLocale& locale) {
    return caption + QStringLiteral("     ") + shortDate(date, locale) + QStringLiteral(" n.Chr.");
}

namespace {
int clampToInt(double v) {
    if (v > 2e9) return 2000000000;
    if (v < -2e9) return -2000000000;
    return static_cast<int>(roundHalfEven(v));
}
} // namespace

Rect restoreWindowBounds(const Rect& current, const SavedPosition& saved, int screenWidth,
                         int screenHeight) {
    Rect r = current;
    if (saved.left) r.left = clampToInt(*saved.left);
    if (saved.top) r.top = clampToInt(*saved.top);
    if (saved.width) r.width = clampToInt(*saved.width);
    if (saved.height) r.height = clampToInt(*saved.height);
    // A window cannot have a negative size; such a saved size is kept out.
    if (r.width < 0) r.width = current.width;
    if (r.height < 0) r.height = current.height;
    if (r.width > screenWidth) r.width = screenWidth;
    if (r.height > screenHeight) r.height = screenHeight;
    if (r.left + r.width > screenWidth) r.left = screenWidth - r.width;
    if (r.top + r.height > screenHeight) r.top = screenHeight - r.height;
    return r;
}
