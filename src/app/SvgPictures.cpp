#include "app/SvgPictures.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>

#include "platform/PictureCache.h"

namespace {

struct Art {
    QByteArray bytes;
    std::shared_ptr<QSvgRenderer> renderer; // null when the file is no valid SVG
};

const Art& art(const QString& path) {
    // The pictures live in the program's resources and never change while it runs.
    static QHash<QString, Art> known;
    const auto found = known.constFind(path);
    if (found != known.constEnd()) return *found;
    Art loaded;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        loaded.bytes = file.readAll();
        loaded.renderer = std::make_shared<QSvgRenderer>(loaded.bytes);
        if (!loaded.renderer->isValid()) loaded.renderer.reset();
    }
    return *known.insert(path, loaded);
}

// Below this many pixels drawing is quicker than reading a file.
constexpr qint64 CachedFromPixels = 256 * 256;

} // namespace

QSvgRenderer* svgRenderer(const QString& path) {
    return art(path).renderer.get();
}

QPixmap svgPixmap(const QString& path, QSize size, qreal dpr) {
    const Art& picture = art(path);
    if (!picture.renderer || size.isEmpty()) return {};
    const QSize pixels = size * dpr;
    const bool cached = qint64(pixels.width()) * pixels.height() >= CachedFromPixels;
    // The art itself is in the key, so a changed picture is never taken from the cache.
    QByteArray key;
    if (cached) {
        key = picture.bytes;
        key += QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height());
        const QImage stored = PictureCache().read(key);
        if (!stored.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(stored);
            pixmap.setDevicePixelRatio(dpr);
            return pixmap;
        }
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.renderer->render(&painter);
    painter.end();
    if (cached) PictureCache().write(key, image);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

QIcon svgIcon(const QString& path) {
    QIcon icon;
    for (const int side : {16, 32, 48, 64}) {
        const QPixmap pixmap = svgPixmap(path, QSize(side, side), 1.0);
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
}
