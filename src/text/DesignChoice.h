#pragma once
// Which window design is shown: the one the user chose, or the dark one while the
// desktop prefers dark and the design is to follow it.
#include <optional>

namespace DesignChoice {

// The designs' numbers as the setting keeps them.
inline constexpr int Grau = 1;
inline constexpr int Gelb = 2;
inline constexpr int Dunkel = 3;

// What the desktop says of its colours: the Settings portal's `color-scheme` (0 no
// preference, 1 dark, 2 light) when a portal answered, and the lightness (0 to 255)
// of the window colour of the desktop's palette.
struct Desktop {
    std::optional<unsigned> colorScheme;
    int windowLightness = 255;
};

// The portal decides when it answered; without it, a dark window colour.
bool prefersDark(const Desktop& desktop);

// The design shown for the setting's value: Dunkel for the dark choice, and for any
// choice while the design follows a desktop that prefers dark; else the choice as it is
// (including the values that only mean yellow, such as 0 and 2).
double shown(double chosen, bool followDesktop, bool desktopDark);

} // namespace DesignChoice
