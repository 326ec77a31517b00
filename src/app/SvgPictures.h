#pragma once
// The program's pictures and icons are SVG. Each file is parsed once per process and
// drawn through that one renderer. They do not go through QIcon's file loading, which
// asks every image-format plugin about the file and so loads them all at start.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QSvgRenderer;

// The parsed file, or nullptr when it is missing or no valid SVG.
QSvgRenderer* svgRenderer(const QString& path);

// The picture drawn at `size` (device-independent pixels) for a screen of pixel ratio
// `dpr`; a null pixmap when the file cannot be drawn.
QPixmap svgPixmap(const QString& path, QSize size, qreal dpr);

// A window icon with the sizes desktops ask for.
QIcon svgIcon(const QString& path);
