#include "text/FontShift.h"

namespace {
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

QString shiftFontSizes(const QString& rtf, int p) {
    if (p == 0) return rtf;
    // Each occurrence of "\fs" is matched by the largest N of the range whose digits
    // begin the digits after it: three digits first, then two. Since a replaced
    // occurrence is never looked at again, one pass over the text gives the same
    // result as one search-and-replace pass per N.
    static const QString marker = QStringLiteral("\\fs");
    QString out;
    out.reserve(rtf.size() + 16);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype hit = rtf.indexOf(marker, pos);
        if (hit < 0) break;
        const qsizetype digits = hit + marker.size();
        int matchedLength = 0;
        int n = 0;
        for (int len : {3, 2}) {
            if (digits + len > rtf.size()) continue;
            int value = 0;
            bool ok = true;
            for (int i = 0; i < len; ++i) {
                const QChar c = rtf.at(digits + i);
                if (!isDigit(c)) {
                    ok = false;
                    break;
                }
                value = value * 10 + (c.unicode() - '0');
            }
            // "\fs016" spells no value of the range: its digits are "016", not "16".
            if (ok && rtf.at(digits) != QLatin1Char('0') && value >= 16 && value <= 140) {
                matchedLength = len;
                n = value;
                break;
            }
        }
        if (matchedLength == 0) {
            out.append(QStringView(rtf).mid(pos, digits - pos));
            pos = digits;
            continue;
        }
        out.append(QStringView(rtf).mid(pos, digits - pos));
        out.append(QString::number(n + p));
        pos = digits + matchedLength;
    }
    out.append(QStringView(rtf).mid(pos));
    return out;
}
