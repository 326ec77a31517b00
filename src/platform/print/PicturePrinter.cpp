// Printing the window's picture; see PicturePrinter.h.
#include "platform/print/PicturePrinter.h"

#include <QPainter>
#include <QPrinter>

bool printPictureOnOnePage(QPrinter& printer, const QImage& picture) {
    if (picture.isNull()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // The picture's size on screen, in printer dots (96 dots per inch when it says none).
    const qreal dpm = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
    const qreal dots = printer.resolution() / 0.0254 / dpm;
    QSizeF size = QSizeF(picture.size()) * dots;
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), picture);
    return painter.end();
}

bool QtPicturePrinter::printPicture(const QImage& picture) {
    return printPictureOnOnePage(m_printer, picture);
}
