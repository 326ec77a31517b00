#include "app/SvgPictures.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <memory>

#include "platform/PictureCache.h"

namespace {

struct Art {
    QByteArray bytes;
    QSize size;                             // invalid: not a picture
    std::shared_ptr<QSvgRenderer> renderer; // parsed when first drawn
};

// The width and height of the root element, in plain numbers or pixels; anything else
// (no root <svg>, units, percentages) is left to the full parse.
QSize rootSize(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() != QLatin1String("svg")) return {};
        auto number = [&](QLatin1String name) {
            QStringView text = xml.attributes().value(name);
            if (text.endsWith(QLatin1String("px"))) text.chop(2);
            bool ok = false;
            const double value = text.toDouble(&ok);
            return ok && value > 0 ? qRound(value) : 0;
        };
        const QSize size(number(QLatin1String("width")), number(QLatin1String("height")));
        return size.isEmpty() ? QSize() : size;
    }
    return {};
}

Art& art(const QString& path) {
    // The pictures live in the program's resources and never change while it runs.
    static QHash<QString, Art> known;
    const auto found = known.find(path);
    if (found != known.end()) return *found;
    Art loaded;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        loaded.bytes = file.readAll();
        loaded.size = rootSize(loaded.bytes);
        if (!loaded.size.isValid()) {
            loaded.renderer = std::make_shared<QSvgRenderer>(loaded.bytes);
            if (loaded.renderer->isValid()) loaded.size = loaded.renderer->defaultSize();
        }
    }
    return *known.insert(path, loaded);
}

QSvgRenderer* rendererOf(Art& picture) {
    if (!picture.renderer) picture.renderer = std::make_shared<QSvgRenderer>(picture.bytes);
    return picture.renderer->isValid() ? picture.renderer.get() : nullptr;
}

} // namespace

QSize svgSize(const QString& path) {
    return art(path).size;
}

QPixmap svgPixmap(const QString& path, QSize size, qreal dpr) {
    Art& picture = art(path);
    if (!picture.size.isValid() || size.isEmpty()) return {};
    const QSize pixels = size * dpr;
    // The art itself is in the key, so a changed picture is never taken from the cache.
    QByteArray key = picture.bytes;
    key += QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height());
    // The cache folder is looked up once per run, not for every picture.
    static const PictureCache cache;
    QImage image = cache.read(key);
    if (image.isNull()) {
        QSvgRenderer* renderer = rendererOf(picture);
        if (!renderer) return {};
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer->render(&painter);
        painter.end();
        cache.write(key, image);
    }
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
