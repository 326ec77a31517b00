/*
 * Reads and writes the numbers of stored settings. number takes the longest leading decimal prefix
 * (sign, digits, point, exponent) and converts it with strtod_l under the C locale. whole and
 * wholeOf round that result half to even and clamp it to the 64-bit range. strict reads the whole
 * trimmed text by the user's locale. numberText writes a value back as the shortest decimal text.
 */
#include "text/ReadingRules.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "text/LayoutMath.h"

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The reading rules must not follow the process's LC_NUMERIC, which Qt sets from the
// environment: "." is the decimal point under every locale.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

bool isPlainInteger(QStringView t) {
    qsizetype i = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    // A lone sign is no integer.
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9') return false;
    return true;
}

} // namespace

namespace ReadingRules {

double number(const QString& text) {
    const qsizetype n = text.size();
    auto digitAt = [&](qsizetype i) { return i < n && text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    qsizetype digits = 0;
    for (; digitAt(i); ++i)
        ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        for (; digitAt(i); ++i)
            ++digits;
    }
    // Neither "." nor "-" alone makes a number, so both read as 0.
    if (digits == 0) return 0;
    // The exponent counts only with a digit after it: "2e" and "2e+" stop before the "e" and read
    // as 2.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
        if (digitAt(j)) {
            while (digitAt(j))
                ++j;
            i = j;
        }
    }
    // Everything in [start, i) is ASCII by construction.
    const QByteArray ascii = text.sliced(start, i - start).toLatin1();
    // "  -1.5e2x" reaches this point as "-1.5e2" and gives -150.
    return strtod_l(ascii.constData(), nullptr, cLocale());
}

qint64 whole(const QString& text) {
    return wholeOf(number(text));
}

std::optional<double> strict(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    // A plain signed or unsigned integer that the user's format rejects is read again by the C
    // format.
    if (!ok && isPlainInteger(t)) v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString numberText(double value) {
    if (value == 0) return QStringLiteral("0"); // also -0, which would print as "-0"
    const double a = std::fabs(value);
    // Plain notation from 1e-4 up to below 1e15; outside it, exponent form, so 1e15 gives "1e+15".
    if (std::isfinite(value) && a >= 1e-4 && a < 1e15)
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

qint64 wholeOf(double value) {
    if (std::isnan(value)) return 0;
    // This literal is 2^63 as a double, so every value from 2^63 up clamps; below it the cast in
    // roundHalfEven stays in range.
    if (value >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return roundHalfEven(value);
}

} // namespace ReadingRules
