#pragma once
// Key codes and shift states as the window's key table counts them.
#include <Qt>

class QKeyEvent;

int vbKeyCode(const QKeyEvent* event);             // 0 for keys the table has no code for
int vbShiftState(Qt::KeyboardModifiers modifiers); // 1 Shift, 2 Ctrl, 4 Alt, added
