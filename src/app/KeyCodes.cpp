/*
 * Translates a Qt key event into the numeric key codes and the modifier bits that the key table in
 * Keys compares against, with 0 for keys that have no code here.
 */
#include "app/KeyCodes.h"

#include <QKeyEvent>

int vbKeyCode(const QKeyEvent* event) {
    const int key = event->key();
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    // Keypad keys are checked first because Qt reports keypad digits with the same key values as
    // the main row and only the modifier tells them apart; for example, keypad 4 gives 96 + 4 =
    // 100.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
        if (key == Qt::Key_Plus) return 107;
        if (key == Qt::Key_Minus) return 109;
        if (key == Qt::Key_Asterisk) return 106;
        if (key == Qt::Key_Slash) return 111;
    }
    // Letters count by their uppercase codes; for example, N gives 65 + 13 = 78, which Keys pairs
    // with shift 4.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        return 0;
    }
}

int vbShiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    // The bits add up, so Ctrl+Alt gives 2 + 4 = 6; Meta and other modifiers are dropped.
    if (modifiers.testFlag(Qt::ShiftModifier)) shift |= 1;
    if (modifiers.testFlag(Qt::ControlModifier)) shift |= 2;
    if (modifiers.testFlag(Qt::AltModifier)) shift |= 4;
    return shift;
}
