#pragma once
// The colours of the dark design's surfaces: the window, the text view, the status bar,
// the menus and the Info dialog, light text on a dark ground.
#include <QColor>
#include <QPalette>

namespace DarkSurface {
// The ground of the text view and its picture box.
inline const QColor Ground{0x1e, 0x22, 0x29};
// The text on it.
inline const QColor Text{0xe6, 0xe9, 0xef};
// The bar of the image buttons.
inline const QColor Bar{0x2b, 0x30, 0x3a};

// A palette of the dark design for a window and everything in it.
QPalette palette();
} // namespace DarkSurface
