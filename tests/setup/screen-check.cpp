// Takes a picture of the whole X screen and says whether anything is drawn on it:
// screen-check OUT.png exits 0 when the picture holds more than a handful of colours
// (an empty Xvfb screen is one colour), 1 when it is blank, 2 when it cannot grab.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: screen-check OUT.png\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage shot = screen ? screen->grabWindow(0).toImage() : QImage();
    if (shot.isNull()) {
        std::fprintf(stderr, "screen-check: no picture of the screen\n");
        return 2;
    }
    shot.save(app.arguments()[1], "PNG");
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    std::printf("%lld colours on a %dx%d screen\n", static_cast<long long>(colours.size()),
                shot.width(), shot.height());
    return colours.size() > 8 ? 0 : 1;
}
