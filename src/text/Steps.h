#pragma once
#include <QtGlobal>

// The index a draw of r in [0, 1) picks among count entries: 1 .. count, and 1 for
// an empty list.
qint64 randomIndex(qint64 count, float r);

// One step by delta (+1 or -1) with wrap-around: past the end gives 1, 0 or less
// gives count, tested in that order (so a step back in an empty list gives 0).
qint64 stepIndex(qint64 index, qint64 count, int delta);
