/*
 * Turns the numeric key codes of the window's key table into Qt keys and sends each as a press and
 * a release. qtKey holds the mapping, and isKeyCode only asks whether a code is known. deliverKey
 * adds the modifiers, makes the window active and picks the focused widget inside it as the
 * target.
 */
#include "KeyDelivery.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <optional>

namespace {

struct QtKey {
    Qt::Key key;
    bool keypad = false;
};

// The ranges map by offset: 48-57 are digits, 65-90 letters, 96-105 keypad digits and 112-123 F1
// to F12. For example, 100 gives Key_0 + 4 with the keypad flag, and 115 gives Key_F1 + 3, F4.
// Other codes come from the switch, and anything unknown is nullopt.
std::optional<QtKey> qtKey(int code) {
    if (code >= 48 && code <= 57) return QtKey{Qt::Key(Qt::Key_0 + (code - 48))};
    if (code >= 65 && code <= 90) return QtKey{Qt::Key(Qt::Key_A + (code - 65))};
    if (code >= 96 && code <= 105) return QtKey{Qt::Key(Qt::Key_0 + (code - 96)), true};
    if (code >= 112 && code <= 123) return QtKey{Qt::Key(Qt::Key_F1 + (code - 112))};
    switch (code) {
    case 8:
        return QtKey{Qt::Key_Backspace};
    case 9:
        return QtKey{Qt::Key_Tab};
    case 13:
        return QtKey{Qt::Key_Return};
    case 19:
        return QtKey{Qt::Key_Pause};
    case 27:
        return QtKey{Qt::Key_Escape};
    case 32:
        return QtKey{Qt::Key_Space};
    case 33:
        return QtKey{Qt::Key_PageUp};
    case 34:
        return QtKey{Qt::Key_PageDown};
    case 35:
        return QtKey{Qt::Key_End};
    case 36:
        return QtKey{Qt::Key_Home};
    case 37:
        return QtKey{Qt::Key_Left};
    case 38:
        return QtKey{Qt::Key_Up};
    case 39:
        return QtKey{Qt::Key_Right};
    case 40:
        return QtKey{Qt::Key_Down};
    case 45:
        return QtKey{Qt::Key_Insert};
    case 46:
        return QtKey{Qt::Key_Delete};
    case 106:
        return QtKey{Qt::Key_Asterisk, true};
    case 107:
        return QtKey{Qt::Key_Plus, true};
    case 109:
        return QtKey{Qt::Key_Minus, true};
    case 110:
        return QtKey{Qt::Key_Period, true};
    case 111:
        return QtKey{Qt::Key_Slash, true};
    default:
        return std::nullopt;
    }
}

} // namespace

bool isKeyCode(int code) {
    return qtKey(code).has_value();
}

bool deliverKey(QWidget* window, int code, int shift) {
    const auto key = qtKey(code);
    if (!key) return false;
    // The shift bits add up, so 6 is Ctrl plus Alt. Keypad keys always carry the keypad modifier
    // as well.
    Qt::KeyboardModifiers modifiers;
    if (shift & 1) modifiers |= Qt::ShiftModifier;
    if (shift & 2) modifiers |= Qt::ControlModifier;
    if (shift & 4) modifiers |= Qt::AltModifier;
    if (key->keypad) modifiers |= Qt::KeypadModifier;

    // A user types into the active window; shortcuts of a window only fire there.
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 2000); // a key still goes to it
    }
    // The focused widget gets the key only if it belongs to this window; otherwise the window
    // itself does.
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && focus->window() == window ? focus : window;
    QTest::keyPress(target, key->key, modifiers);
    // The release follows the press on the same target with the same modifiers, so both shortcuts
    // and the release-driven key table see one whole keystroke.
    QTest::keyRelease(target, key->key, modifiers);
    return true;
}
