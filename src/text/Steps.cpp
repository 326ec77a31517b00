/*
 * 1-based picks: a draw takes floor(count·r + 1), so count 10 and r 0.95 give 10.
 */
#include "text/Steps.h"

#include <cmath>

qint64 randomIndex(qint64 count, float r) {
    return static_cast<qint64>(std::floor(static_cast<double>(count) * r + 1.0));
}

qint64 stepIndex(qint64 index, qint64 count, int delta) {
    index += delta;
    if (index > count) index = 1;
    if (index <= 0) index = count;
    return index;
}
