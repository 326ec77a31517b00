// The desktop's clipboard as the program fills it: a picture is offered as PNG bytes
// that read back as the same picture, and as an image; the next put replaces it.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/clipboard/QtClipboard.h"

namespace {

// The red rectangle covers x 10 to 39 and y 10 to 29, so (20, 15) is red and (100, 60) is white. A
// pixel ratio of 2 would give a logical size of 60 by 40, which the test rules out by expecting
// 120 by 80.
QImage samplePicture() {
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.fillRect(10, 10, 30, 20, QColor(200, 30, 40));
    p.end();
    picture.setDevicePixelRatio(2.0);
    return picture;
}

TEST(Clipboard, APictureIsOfferedAsPngAndAsImage) {
    const auto clipboard = makeQtClipboard();
    // Text goes first, so the test sees the picture replace it rather than join it.
    clipboard->setText(QStringLiteral("vorher"));
    const QImage picture = samplePicture();
    clipboard->setImage(picture);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasText());
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    const QByteArray png = data->data(QStringLiteral("image/png"));
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage back = QImage::fromData(png, "PNG");
    ASSERT_EQ(back.size(), QSize(120, 80));
    EXPECT_EQ(back.pixelColor(20, 15), QColor(200, 30, 40));
    EXPECT_EQ(back.pixelColor(100, 60), QColor(Qt::white));
    // The image read straight from the clipboard keeps the pixel size too.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(120, 80));

    clipboard->setText(QStringLiteral("danach"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("danach"));
}

} // namespace

int main(int argc, char** argv) {
    // QClipboard needs a QGuiApplication, and QApplication is one.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
