// Key events through Qt's own delivery, which the automation driver bypasses: menu
// shortcuts (also of the hidden submenu) and the key table on key release.
#include <QAction>
#include <QTest>

#include "ProgramFixture.h"

namespace {

class WindowTest : public ProgramFixture {
  protected:
    void SetUp() override {
        prepareFolders();
        writeFile(QStringLiteral("a.txt"), "Titel A\r\nVers A");
        writeFile(QStringLiteral("b.txt"), "Titel B\r\nVers B\r\nNoch B");
        store->write(QStringLiteral("Optionen"), QStringLiteral("QuickTipp"), QStringLiteral("0"));
        store->write(QStringLiteral("Optionen"), QStringLiteral("letzte Datei"), file("a.txt"));
        startActive();
        window = &program->window();
    }

    FrmTip* window = nullptr;
};

TEST_F(WindowTest, HiddenSubmenuShortcutsWork) {
    ASSERT_FALSE(window->menuAction(Menu::mnuFensterUmschalten)->isVisible());
    store->write(QStringLiteral("Optionen"), QStringLiteral("Datei 1"), file("b.txt"));
    QTest::keyClick(window, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(program->session().Buch, file("b.txt"));
    EXPECT_EQ(program->session().Fensterumstellung, WindowKind::Text);
    EXPECT_EQ(program->session().Verse.count(), 3);
}

TEST_F(WindowTest, KeysActOnRelease) {
    // Numeric pad 6 steps forward, numeric pad 4 back, as key releases.
    state.randoms = {0.0f, 0.0f};
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_EQ(program->session().Versindex, 1);
    QTest::keyPress(window, Qt::Key_6, Qt::KeypadModifier);
    EXPECT_EQ(program->session().Versindex, 1) << "nothing happens before the key is released";
    QTest::keyRelease(window, Qt::Key_6, Qt::KeypadModifier);
    EXPECT_EQ(program->session().Versindex, 2);
    QTest::keyClick(window, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(program->session().Versindex, 1);

    // Alt+N draws; Ctrl+Alt+N does not.
    state.randoms = {0.9f, 0.0f};
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(program->session().Versindex, 1);
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(program->session().Versindex, 2);
}

TEST_F(WindowTest, ZoomShortcutAndArrows) {
    QTest::keyClick(window, Qt::Key_F12);
    EXPECT_EQ(store->read(QStringLiteral("Optionen"), QStringLiteral("Nur-Text Schriftgröße"), 0),
              QStringLiteral("11"));
    QTest::keyClick(window, Qt::Key_Up); // Right and Up make the text smaller
    EXPECT_EQ(store->read(QStringLiteral("Optionen"), QStringLiteral("Nur-Text Schriftgröße"), 0),
              QStringLiteral("10"));
}

TEST_F(WindowTest, SampleFileIsWindows1252WithCrLf) {
    program->sampleFile().Beispieltexterstellen();
    QFile f(file(QStringLiteral("TIPP_DES_TAGES.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\r\nR\xF6m2,4 Oder verachtest"));
    EXPECT_TRUE(bytes.endsWith("die sind Gottes Kinder."));
    EXPECT_EQ(bytes.count("\r\n"), 18);
    EXPECT_FALSE(bytes.contains('\xC3')) << "no UTF-8";
    EXPECT_TRUE(bytes.contains("wei\xDF, da\xDF in mir"));
}

// The verse area's picture for sharing is drawn again at twice the density: text and
// the mark come out sharp, where the window's picture enlarged would make every 2 × 2
// block of pixels one colour. The window itself is left as it was.
TEST_F(WindowTest, VersePictureIsDrawnAtTwiceTheDensity) {
    const QImage before = window->grab().toImage();
    const QImage picture = window->versePicture(2.0);
    const QWidget* area = window->findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(picture.devicePixelRatio(), 2.0 * area->devicePixelRatioF());
    EXPECT_EQ(picture.size(), area->size() * picture.devicePixelRatio());
    qsizetype dark = 0, mixedBlocks = 0;
    for (int y = 0; y + 1 < picture.height(); y += 2)
        for (int x = 0; x + 1 < picture.width(); x += 2) {
            if (qGray(picture.pixel(x, y)) < 80) ++dark;
            if (picture.pixel(x + 1, y) != picture.pixel(x, y) ||
                picture.pixel(x, y + 1) != picture.pixel(x, y))
                ++mixedBlocks;
        }
    EXPECT_GT(dark, 50) << "no text in the picture";
    EXPECT_GT(mixedBlocks, 50) << "the picture is the window's picture enlarged";
    EXPECT_EQ(window->grab().toImage(), before);
}

} // namespace

int main(int argc, char** argv) {
    return runWindowTests(argc, argv);
}
