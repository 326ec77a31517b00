/*
 * Loads a numbered SVG picture from the resources, keeps its pixel size, and paints it either at
 * that size or stretched over the widget. The rendered pixmap is cached until the shown size or
 * pixel density changes. A left-button release inside the widget emits clicked, and every pointer
 * move emits hovered, which the hover pictures rely on.
 */
#include "app/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/SvgPictures.h"
#include "text/LayoutMath.h"

ImageControl::ImageControl(const QString& name, bool stretch, QWidget* parent)
    : QWidget(parent), m_stretch(stretch) {
    setObjectName(name);
    // Tracking delivers move events with no button held, so hovered fires as soon as the pointer
    // passes over.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

QString ImageControl::picturePath(int number) {
    return QStringLiteral(":/pictures/%1.svg").arg(number);
}

bool ImageControl::loadPicture(int number) {
    const QString path = picturePath(number);
    const QSize size = svgSize(path);
    // An invalid size means the picture could not be read; returning before any member changes
    // keeps the old picture.
    if (!size.isValid()) return false;
    m_number = number;
    m_path = path;
    m_pictureSize = size;
    // Dropping the cache makes the next paint render the new picture even when it has the same
    // size as the old one.
    m_cache = QPixmap();
    update();
    return true;
}

QSize ImageControl::pictureSizeTwips() const {
    return m_pictureSize * TwipsPerPixel;
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (m_path.isEmpty() || width() <= 0 || height() <= 0) return;
    const qreal dpr = devicePixelRatioF();
    const QSize shown = m_stretch ? size() : m_pictureSize;
    // Rendered once per size and pixel density, not on every repaint.
    if (m_cache.size() != shown * dpr) m_cache = svgPixmap(m_path, shown, dpr);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    // A press that was dragged off the widget before release is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ImageControl::mouseMoveEvent(QMouseEvent*) {
    emit hovered();
}
