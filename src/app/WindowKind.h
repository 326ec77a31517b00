#pragma once
// The three windows a verse file is shown in. Their numbers are those of the settings
// ("Datei 1" .. "Datei 3") and of the mail's subject.
#include <optional>

enum class WindowKind { Text = 1, Rtf = 2, Html = 3 };

constexpr int number(WindowKind kind) {
    return static_cast<int>(kind);
}
// 0 for none.
constexpr int number(std::optional<WindowKind> kind) {
    return kind ? number(*kind) : 0;
}
