// The program's window frame on a real window: it places the window, follows the
// desktop's resizes of the client area into the layout, and shows the busy cursor.
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/QtServices.h"

namespace {

class WindowFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.setCentralWidget(client);
        frame = makeQtServices(realPaths()).frame;
        frame->attach(&window, client, Rect{1500, 1500, 6000, 4500}, QSize(5880, 3780),
                      [this](int w, int h) { laidOut.push_back(QSize(w, h)); });
    }

    QMainWindow window;
    QWidget* client = new QWidget;
    std::shared_ptr<IWindowFrame> frame;
    std::vector<QSize> laidOut;
};

TEST_F(WindowFrameTest, TheClientAreaIsLaidOutForTheSizeTheWindowAppearsWith) {
    EXPECT_EQ(frame->outerBounds(), (Rect{1500, 1500, 6000, 4500}));
    EXPECT_EQ(frame->innerSize(), QSize(5880, 3780)) << "as designed until it is shown";
    EXPECT_FALSE(frame->isShown());

    frame->setOuterBounds(Rect{1500, 1500, 7500, 6000}); // 500 x 400 pixels
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    EXPECT_TRUE(frame->isShown());
    ASSERT_FALSE(laidOut.empty());
    const QSize client15 = client->size() * TwipsPerPixel;
    EXPECT_EQ(laidOut.back(), client15);
    EXPECT_EQ(frame->innerSize(), client15);
    EXPECT_EQ(frame->outerBounds().width, window.frameGeometry().width() * TwipsPerPixel);
    EXPECT_EQ(frame->outerBounds().height, window.frameGeometry().height() * TwipsPerPixel);

    // A resize of the client area by the desktop is laid out again.
    window.resize(600, 450);
    QTRY_COMPARE_WITH_TIMEOUT(laidOut.back(), client->size() * TwipsPerPixel, 2000);
    EXPECT_EQ(frame->outerBounds().width, window.frameGeometry().width() * TwipsPerPixel);
}

TEST_F(WindowFrameTest, AResizeOfTheClientAreaLaysItOut) {
    frame->resizeInner(3000, 2000);
    ASSERT_EQ(laidOut.size(), 1u);
    EXPECT_EQ(laidOut.back(), QSize(3000, 2000));
    EXPECT_EQ(frame->innerSize(), QSize(3000, 2000));
}

// The busy pointer comes only when the work lasts (a second is surely long enough), and
// stays until the outermost busy spell ends.
TEST_F(WindowFrameTest, BusyShowsTheBusyCursorWhenItLastsUntilItEnds) {
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    frame->setBusy(true);
    frame->setBusy(true);
    QTest::qWait(1000);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    frame->setBusy(false);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    frame->setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    frame->setBusy(false); // one end too many changes nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowFrameTest, AShortBusySpellShowsNoBusyCursor) {
    frame->setBusy(true);
    QCoreApplication::processEvents();
    frame->setBusy(false);
    QTest::qWait(1000);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Coming back to the main window from another non-modal window of the program (the
// Info dialog) is reported once per return; the first activation is not a return.
TEST_F(WindowFrameTest, ReturnFromAnotherWindowOfTheProgramIsReported) {
    int returns = 0;
    frame->setReturnHandler([&returns] { ++returns; });
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), 2000);
    EXPECT_EQ(returns, 0);

    QDialog info(&window);
    info.setModal(false);
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    info.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(info.isActiveWindow(), 2000);
    EXPECT_EQ(returns, 0);

    info.close();
    window.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(returns, 1, 2000);
    window.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(returns, 1);
}
