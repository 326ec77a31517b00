#pragma once
// The fuzz targets need fonts for QTextDocument, hence a GUI application object on the
// offscreen platform; libFuzzer's own arguments are kept away from Qt.
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

namespace rtffuzz {

inline void initApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

inline QStringList paragraphs(const QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

} // namespace rtffuzz
