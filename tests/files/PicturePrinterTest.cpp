// The window's picture printed to a PDF file and read back with poppler's tools: one
// page, and the picture on it.
#include "platform/print/PicturePrinter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Painting and printing need a QGuiApplication. It is made once, as a function static, and argc
// and argv are static because the application refers to them for as long as it lives.
QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "files_print_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication a(argc, argv);
    return a;
}

// It waits up to 30 s and returns standard output only. A tool that fails gives empty text, which
// the checks below then reject.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// A window-sized picture and one larger than the page; both must come out on exactly one page.
TEST(PicturePrinter, OnePageWithThePicture) {
    app();
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    struct Case {
        const char* name;
        QSize size;
    };
    const Case cases[] = {{"window", {640, 480}}, {"larger than the page", {6000, 9000}}};
    for (const Case& c : cases) {
        QImage picture(c.size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Only the top-left quarter is red, so red pixels on the page show that the picture was
        // drawn.
        QPainter(&picture).fillRect(QRect(QPoint(0, 0), c.size / 2), Qt::red);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("druck.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QtPicturePrinter print(printer);
        ASSERT_TRUE(print.printPicture(picture)) << c.name;

        EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf})
                        .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
            << c.name;
        // pdftoppm writes one file per page, named "seite-1.png", "seite-2.png" and so on, at 30
        // dpi to keep the scan small.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"),
                                         QStringLiteral("-png"), pdf, dir.filePath("seite")});
        const QImage page(dir.filePath(QStringLiteral("seite-1.png")));
        ASSERT_FALSE(page.isNull()) << c.name;
        int red = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor px = page.pixelColor(x, y);
                // Loose bounds count clearly red pixels despite smoothing and colour conversion at
                // the low resolution.
                if (px.red() > 200 && px.green() < 60 && px.blue() < 60) ++red;
            }
        EXPECT_GT(red, 100) << c.name; // the picture is on the page
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("seite-2.png")))) << c.name;
    }
    // A null image is refused even with a printer that has no output set up.
    EXPECT_FALSE(printPictureOnOnePage(*std::make_unique<QPrinter>(), QImage()));
}
