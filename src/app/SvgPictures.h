#pragma once
// The program's pictures and icons are SVG. A picture drawn once at a size is kept in
// the user's cache as pixels, so a start draws none and parses none of them; a file is
// parsed at most once per process. They do not go through QIcon's file loading, which
// asks every image-format plugin about the file and so loads them all at start.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The picture's own size in pixels, as its root element gives it; an invalid size when
// the file is missing or no SVG picture.
QSize svgSize(const QString& path);

// The picture drawn at `size` (device-independent pixels) for a screen of pixel ratio
// `dpr`; a null pixmap when the file cannot be drawn.
QPixmap svgPixmap(const QString& path, QSize size, qreal dpr);

// A window icon with the sizes desktops ask for.
QIcon svgIcon(const QString& path);
