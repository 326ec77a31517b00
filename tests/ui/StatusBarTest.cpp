// Panel 2 during a read: the count is kept at every step, painted only now and then,
// and exact on screen once the read writes its last text.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <gtest/gtest.h>

#include "app/FrmTip.h"

namespace {

QString shownPanel2(const StatusBar1& bar) {
    // The panel-2 label is the second label of the bar.
    const QList<QLabel*> labels = bar.findChildren<QLabel*>();
    return labels.size() == 2 ? labels[1]->text() : QStringLiteral("(no panel 2)");
}

TEST(StatusBar, CountIsKeptEveryStepAndPaintedAtMostEveryInterval) {
    StatusBar1 bar(nullptr);
    bar.setPanel2(QStringLiteral("einlesen..."));
    QElapsedTimer clock;
    clock.start();
    int pushes = 0;
    QString shown = shownPanel2(bar);
    constexpr qsizetype Steps = 400'000;
    for (qsizetype count = 1; count <= Steps; ++count) {
        bar.setCount(count);
        ASSERT_EQ(bar.panel2(), QString::number(count));
        if (count % 51 == 0) { // where a read lets events run
            bar.showCount();
            if (shownPanel2(bar) != shown) ++pushes, shown = shownPanel2(bar);
        }
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(pushes, 1) << "the first count is shown at once";
    EXPECT_LE(pushes, elapsed / StatusBar1::CountIntervalMs + 1) << elapsed << " ms";
    EXPECT_NE(shownPanel2(bar), QString::number(Steps)) << "not painted at every processing";

    // The read ends by writing its count; that reaches the screen at once.
    bar.setPanel2(QString::number(Steps));
    EXPECT_EQ(shownPanel2(bar), QString::number(Steps));
    EXPECT_EQ(bar.panel2(), QString::number(Steps));
    bar.setPanel2(QStringLiteral("7/9"));
    EXPECT_EQ(shownPanel2(bar), QStringLiteral("7/9"));
    EXPECT_EQ(bar.panel2(), QStringLiteral("7/9"));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
