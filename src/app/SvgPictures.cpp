#include "app/SvgPictures.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>

QSvgRenderer* svgRenderer(const QString& path) {
    // The pictures live in the program's resources and never change while it runs.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    const auto known = renderers.constFind(path);
    if (known != renderers.constEnd()) return known->get();
    std::shared_ptr<QSvgRenderer> renderer;
    if (QFile::exists(path)) {
        renderer = std::make_shared<QSvgRenderer>(path);
        if (!renderer->isValid()) renderer.reset();
    }
    renderers.insert(path, renderer);
    return renderer.get();
}

QPixmap svgPixmap(const QString& path, QSize size, qreal dpr) {
    QSvgRenderer* renderer = svgRenderer(path);
    if (!renderer || size.isEmpty()) return {};
    QPixmap pixmap(size * dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer->render(&painter);
    painter.end();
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
