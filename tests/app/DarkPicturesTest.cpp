// The dark design's pictures stand where the yellow ones stand: each has the size of
// its yellow twin, so the button row is laid out alike, and each is drawn darker: the
// ground much darker, the buttons darker though their glyphs are light.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include "app/ImageControl.h"
#include "app/SvgPictures.h"

namespace {

// The mean luminance of the picture's opaque pixels, drawn at `scale` times its size.
double meanLuminance(const QString& path, qreal scale) {
    QSvgRenderer renderer(path);
    QImage image(svgSize(path) * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    double sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const double a = qAlpha(p) / 255.0;
            sum += a * (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p));
            weight += a;
        }
    return weight > 0 ? sum / weight : -1;
}

TEST(DarkPictures, EachHasItsYellowTwinsSizeAndIsMuchDarker) {
    constexpr int yellow = 112, dark = 123, pictures = 11;
    for (int offset = 0; offset < pictures; ++offset) {
        const QString light = ImageControl::picturePath(yellow + offset);
        const QString night = ImageControl::picturePath(dark + offset);
        ASSERT_TRUE(svgSize(night).isValid()) << night.toStdString();
        EXPECT_EQ(svgSize(night), svgSize(light)) << night.toStdString();
        for (const qreal scale : {1.0, 2.0}) {
            const double l = meanLuminance(light, scale), d = meanLuminance(night, scale);
            if (offset == 0) {
                EXPECT_LT(d, 60) << night.toStdString() << " at " << scale;
            }
            EXPECT_LT(d, l - 30) << night.toStdString() << " against " << light.toStdString();
        }
    }
    // No picture beyond the three designs.
    EXPECT_FALSE(svgSize(ImageControl::picturePath(dark + pictures)).isValid());
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
