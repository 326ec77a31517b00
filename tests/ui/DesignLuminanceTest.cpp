// What the designs look like, measured on the window as it is drawn: the dark design
// dark with light verse text, the yellow and grey ones light with dark text, and the
// window following the desktop's preference while it is open.
#include <QImage>

#include "ProgramFixture.h"
#include "platform/RichTextView.h"

namespace {

double meanLuminance(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
        }
    return image.isNull() ? 0 : sum / (double(image.width()) * image.height());
}

// The share of pixels whose luminance lies beyond `level` on the far side of the
// ground: the letters on it.
double shareOfLetters(const QImage& picture, bool darkGround) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int l = qGray(image.pixel(x, y));
            if (darkGround ? l > 170 : l < 90) ++count;
        }
    return double(count) / (double(image.width()) * image.height());
}

struct Case {
    const char* design;
    const char* follow;
    bool desktopDark;
    bool dark;
};

class DesignLuminance : public ProgramFixture, public ::testing::WithParamInterface<Case> {
  protected:
    void start(const Case& c) {
        prepareFolders();
        writeFile(QStringLiteral("verse.txt"),
                  "Seid fröhlich in Hoffnung, geduldig in Trübsal, beharrlich im Gebet.\r\n");
        store->write(QStringLiteral("Optionen"), QStringLiteral("letzte Datei"),
                     file(QStringLiteral("verse.txt")));
        store->write(QStringLiteral("Optionen"), QStringLiteral("Design"),
                     QString::fromLatin1(c.design));
        store->write(QStringLiteral("Optionen"), QStringLiteral("Design wie Desktop"),
                     QString::fromLatin1(c.follow));
        state.desktopDark = c.desktopDark;
        startProgram();
        QTest::qWait(50);
    }
    void expectLooks(bool dark, const std::string& what) {
        QApplication::processEvents();
        const double window = meanLuminance(program->window().grab().toImage());
        const QImage verse = program->window().text1().grab().toImage();
        const double ground = meanLuminance(verse);
        if (dark) {
            EXPECT_LT(window, 80) << what;
            EXPECT_LT(ground, 80) << what;
        } else {
            EXPECT_GT(window, 170) << what;
            EXPECT_GT(ground, 200) << what;
        }
        // The verse stands out from its ground: light letters on dark, dark on light.
        EXPECT_GT(shareOfLetters(verse, dark), 0.002) << what;
    }
};

TEST_P(DesignLuminance, TheWindowIsAsDarkAsItsDesign) {
    const Case c = GetParam();
    start(c);
    expectLooks(c.dark, std::string("Design ") + c.design + ", follow " + c.follow +
                            (c.desktopDark ? ", dark desktop" : ", light desktop"));
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignLuminance,
                         ::testing::Values(Case{"0", "0", true, false}, // yellow as at start
                                           Case{"1", "0", true, false}, // grey
                                           Case{"2", "0", false, false},
                                           Case{"3", "0", false, true}, // Dunkel
                                           Case{"1", "1", true, true}, Case{"1", "1", false, false},
                                           Case{"0", "1", true, true},
                                           Case{"3", "1", false, true}));

TEST_F(ProgramFixture, TheWindowFollowsTheDesktopWhileItIsOpen) {
    prepareFolders();
    store->write(QStringLiteral("Optionen"), QStringLiteral("Design wie Desktop"),
                 QStringLiteral("1"));
    state.desktopDark = true;
    startProgram();
    QTest::qWait(50);
    const auto luminance = [this] {
        QApplication::processEvents();
        return meanLuminance(program->window().grab().toImage());
    };
    EXPECT_LT(luminance(), 80);
    ASSERT_TRUE(state.desktopChanged);
    state.desktopDark = false;
    state.desktopChanged();
    EXPECT_GT(luminance(), 170);
    state.desktopDark = true;
    state.desktopChanged();
    EXPECT_LT(luminance(), 80);
}

} // namespace

int main(int argc, char** argv) {
    return runWindowTests(argc, argv);
}
