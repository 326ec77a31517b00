#include "platform/clipboard/QtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {
class QtClipboard : public IClipboard {
  public:
    void setText(const QString& text) override {
        QClipboard* c = QGuiApplication::clipboard();
        c->clear();
        c->setText(text);
    }
    void setRtf(const QString& rtf) override {
        // RTF carries bytes in characters up to U+00FF. Both names of the format are
        // offered, as word processors on this desktop ask for one or the other; no
        // plain text, so a program that takes only text gets nothing.
        const QByteArray bytes = rtf.toLatin1();
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), bytes);
        data->setData(QStringLiteral("application/rtf"), bytes);
        QClipboard* c = QGuiApplication::clipboard();
        c->clear();
        c->setMimeData(data);
    }
    void setImage(const QImage& picture) override {
        // The PNG's bytes are given as they are, so a program that asks for image/png
        // gets exactly the picture, not a conversion the desktop makes on the way.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        auto* data = new QMimeData;
        data->setImageData(picture);
        data->setData(QStringLiteral("image/png"), png);
        QClipboard* c = QGuiApplication::clipboard();
        c->clear();
        c->setMimeData(data);
    }
};
} // namespace

std::shared_ptr<IClipboard> makeQtClipboard() {
    return std::make_shared<QtClipboard>();
}
