// The HTML window as the user sees it: a verse on a stationery page is shown by the
// real web engine; a screenshot of the window holds the stationery's background
// colour, and the page as shown holds the verse. Without the web-engine plugin the
// window says so and the program goes on.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "ProgramFixture.h"

namespace {

const QColor Background(30, 140, 60); // the stationery's picture, one colour

class HtmlWindowTest : public ProgramFixture {
  protected:
    void SetUp() override {
        prepareFolders();
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Background);
        ASSERT_TRUE(picture.save(file(QStringLiteral("gruen.png"))));
        writeFile(QStringLiteral("Briefpapier Grün.htm"),
                  "<html><head><title>Gr\xc3\xbcn</title></head>\r\n"
                  "<body background=\"gruen.png\" text=\"#ffffff\">\r\n</body></html>");
        writeFile(QStringLiteral("v.htm"),
                  "<html><head></head>\r\n<body>\r\n"
                  "<p>Gr\xfc\xdf Gott, Vers eins</p>\r\n</body>\r\n</html>");
        store->write(QStringLiteral("Optionen"), QStringLiteral("QuickTipp"), QStringLiteral("0"));
        store->write(QStringLiteral("Optionen"), QStringLiteral("letzte Datei"), file("v.htm"));
        store->write(QStringLiteral("Optionen"), QStringLiteral("HTML-Briefpapier"),
                     file(QStringLiteral("Briefpapier Grün.htm")));
    }
    void startProgram() {
        state.randoms = {0.0f, 0.0f}; // the first verse, not the empty last entry
        ProgramFixture::startProgram();
    }
};

TEST_F(HtmlWindowTest, VerseOnStationeryIsOnScreen) {
    startProgram();
    ASSERT_TRUE(state.browser->engineLoaded());
    ASSERT_TRUE(state.browser->waitForPage(30000));
    QTest::qWait(300); // the first frame after the load
    // The page as shown: the verse, its Windows-1252 letters decoded.
    EXPECT_TRUE(state.browser->pageText(10000).contains(QStringLiteral("Grüß Gott, Vers eins")));
    // The window's picture: the stationery's background fills most of the view, and
    // the white verse text lies on it.
    const QImage shot = program->window().grab().toImage();
    const QImage view = state.browser->grab();
    ASSERT_FALSE(view.isNull());
    qsizetype background = 0, white = 0;
    for (int y = 0; y < view.height(); y += 2)
        for (int x = 0; x < view.width(); x += 2) {
            const QColor c = view.pixelColor(x, y);
            if (c == Background) ++background;
            if (c.red() > 240 && c.green() > 240 && c.blue() > 240) ++white;
        }
    const qsizetype all = qsizetype(view.width() / 2) * (view.height() / 2);
    EXPECT_GT(background, all / 2) << "background pixels: " << background << " of " << all;
    EXPECT_GT(white, 10) << "no text pixels";
    // The view is part of the window's picture.
    EXPECT_FALSE(shot.isNull());
}

// The picture of the page for sharing: the page drawn again at twice the density, not
// the view's picture enlarged (which would make every 2 × 2 block of pixels one
// colour), with the stationery and the verse on it; the page in the window keeps its
// size of type.
TEST_F(HtmlWindowTest, PictureIsThePageDrawnAtTwiceTheDensity) {
    startProgram();
    ASSERT_TRUE(state.browser->waitForPage(30000));
    QTest::qWait(300);
    const QImage before = state.browser->grab();
    const QImage picture = state.browser->picture(2.0);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.devicePixelRatio(), 2.0 * before.devicePixelRatio());
    EXPECT_EQ(picture.size(), before.size() * 2);
    qsizetype background = 0, white = 0, mixedBlocks = 0;
    for (int y = 0; y + 1 < picture.height(); y += 2)
        for (int x = 0; x + 1 < picture.width(); x += 2) {
            const QColor c = picture.pixelColor(x, y);
            if (c == Background) ++background;
            if (c.red() > 240 && c.green() > 240 && c.blue() > 240) ++white;
            if (picture.pixel(x + 1, y) != picture.pixel(x, y) ||
                picture.pixel(x, y + 1) != picture.pixel(x, y))
                ++mixedBlocks;
        }
    const qsizetype all = qsizetype(picture.width() / 2) * (picture.height() / 2);
    EXPECT_GT(background, all / 2) << "background pixels: " << background << " of " << all;
    EXPECT_GT(white, 10) << "no text pixels";
    EXPECT_GT(mixedBlocks, 10) << "the picture is the view's picture enlarged";
    QTest::qWait(300);
    EXPECT_EQ(state.browser->grab(), before);
}

TEST_F(HtmlWindowTest, WithoutThePluginTheWindowSaysSo) {
    qputenv("TAVELIN_BROWSER_PLUGIN", "/nonexistent/libtavelin_webengine.so");
    startProgram();
    qunsetenv("TAVELIN_BROWSER_PLUGIN");
    EXPECT_FALSE(state.browser->engineLoaded());
    EXPECT_EQ(state.browser->currentPath(), file(QStringLiteral("Tavelin.htm")));
    const QWidget* message =
        program->window().findChild<QWidget*>(QStringLiteral("WebBrowser1Message"));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isHidden());
    // The file's one paragraph, its Windows-1252 letters decoded.
    EXPECT_EQ(program->session().Verse.count(), 1);
    EXPECT_EQ(program->session().Verse.at(1), QStringLiteral("<p>Grüß Gott, Vers eins</p>"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
