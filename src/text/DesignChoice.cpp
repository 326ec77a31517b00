/*
 * Works out whether the desktop prefers dark and which design number is shown for the stored
 * choice.
 */
#include "text/DesignChoice.h"

namespace DesignChoice {

bool prefersDark(const Desktop& desktop) {
    // Any portal answer decides, so 0 or 2 mean light even when the window colour is dark.
    if (desktop.colorScheme) return *desktop.colorScheme == 1;
    return desktop.windowLightness < 128;
}

double shown(double chosen, bool followDesktop, bool desktopDark) {
    if (chosen == Dunkel || (followDesktop && desktopDark)) return Dunkel;
    return chosen;
}

} // namespace DesignChoice
