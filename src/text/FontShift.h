#pragma once
#include <QString>

// Moves every RTF font size "\fsN" with N from 140 down to 16 by p half-points. The
// search is a plain, case-sensitive text search, largest N first, and a size is moved
// exactly once: what one replacement writes is never matched again ("\fs24" with
// p = -2 becomes "\fs22" and stays so). Sizes below 16 are left alone; "\fs240" is
// found as "\fs24" followed by "0".
QString shiftFontSizes(const QString& rtf, int p);
