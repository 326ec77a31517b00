#pragma once
// Bringing the running window to the front from a second start. On Wayland a program
// may only take the focus with a token from the compositor (xdg_activation_v1): the
// second start passes on the token its launcher gave it, or asks the compositor for
// one, and the first start hands that token in with its window. Elsewhere (X11) both
// do nothing and the window is raised as before.
#include <QByteArray>

class QWindow;

namespace activation {

// The launcher's token (XDG_ACTIVATION_TOKEN, taken out of the environment so that
// nothing started later reuses it) when it is fit to be passed on, else one the
// compositor gives when the program runs on Wayland; empty when there is none. Waits for the
// compositor at most a moment.
QByteArray tokenForHandOver();

// Asks the compositor to activate `window` with `token`. False when the program does
// not run on Wayland, the compositor offers no activation or the window has no surface.
bool activate(QWindow* window, const QByteArray& token);

} // namespace activation
