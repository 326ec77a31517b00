#pragma once
// Helpers shared by the RTF tests: an application object for fonts and widgets, and a
// readable description of a document's text and formatting to compare documents by.
#include <QApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace rtftest {

inline void ensureApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "rtf_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class AppTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ensureApp(); }
};

inline QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(TAVELIN_TEST_DATA "/rtf/") + name);
    if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << name.toStdString();
    return f.readAll();
}

inline QStringList paragraphs(const QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

inline QString colorName(const QBrush& b) {
    return b.style() == Qt::NoBrush ? QStringLiteral("-") : b.color().name();
}

// One line per paragraph: its format, then each run as {format}text. Unset font
// family and size count as the document's defaults, as the writer treats them.
inline QString describe(const QTextDocument& doc) {
    QString out;
    const QString defFamily = doc.defaultFont().family();
    const double defPoints = doc.defaultFont().pointSizeF();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        out += QStringLiteral("[a%1 l%2 r%3 i%4 t%5 b%6]")
                   .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(bf.leftMargin())
                   .arg(bf.rightMargin())
                   .arg(bf.textIndent())
                   .arg(bf.topMargin())
                   .arg(bf.bottomMargin());
        QString last; // Qt may split a run of one format into several fragments
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat img = cf.toImageFormat();
                out += QStringLiteral("{img %1x%2}").arg(img.width()).arg(img.height());
                last.clear();
                continue;
            }
            const QStringList fams = cf.fontFamilies().toStringList();
            const QString format =
                QStringLiteral("{%1 %2%3%4%5%6 v%7 %8/%9}")
                    .arg(fams.isEmpty() ? defFamily : fams.first())
                    .arg(cf.hasProperty(QTextFormat::FontPointSize) ? cf.fontPointSize()
                                                                    : defPoints)
                    .arg(cf.fontWeight() >= QFont::DemiBold ? "b" : "")
                    .arg(cf.fontItalic() ? "i" : "")
                    .arg(cf.fontUnderline() ? "u" : "")
                    .arg(cf.fontStrikeOut() ? "s" : "")
                    .arg(int(cf.verticalAlignment()))
                    .arg(colorName(cf.foreground()), colorName(cf.background()));
            if (format != last) out += format;
            last = format;
            out += f.text();
        }
        out += u'\n';
    }
    return out;
}

} // namespace rtftest
