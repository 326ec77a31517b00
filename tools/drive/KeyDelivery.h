#pragma once
// Keys as a user's keys arrive: a press and a release through Qt's event delivery to
// the active window, so that menu shortcuts fire on the press and the window's key
// table runs on the release.
class QWidget;

// Key codes and shift states as in the window's key table (27 Esc, 37-40 arrows,
// 100 numeric-pad 4, 115 F4 ...; shift 1 Shift, 2 Ctrl, 4 Alt, added).
// False for a code that stands for no key.
bool deliverKey(QWidget* window, int code, int shift);
bool isKeyCode(int code);
