#pragma once
// The four reading rules of a stored setting, on a text, for the settings store and
// for callers that already hold the text.
#include <QString>
#include <optional>

// The reading rules on a text, for callers that already hold the text.
namespace ReadingRules {
// The number at the start of the text (leading blanks skipped, "." as decimal point);
// 0 when the text does not begin with a number.
double number(const QString& text);
// As number, then rounded to the nearest whole number, halves to the even neighbour.
qint64 whole(const QString& text);
// The whole text converted by the user's number format; nullopt when it is no number.
std::optional<double> strict(const QString& text);
// Decimal text of a number as the store writes it ("0", "1", "30", "-2", "11.5").
QString numberText(double value);
// Rounds to the nearest whole number, halves to the even neighbour; NaN gives 0 and
// numbers beyond the 64-bit range give its ends.
qint64 wholeOf(double value);
} // namespace ReadingRules
