// Any text as an HTML verse file and as a stationery page: the full-list cut, the page
// head and the generated page for the verses cut, at any zoom and transition.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "html/HtmlCut.h"
#include "html/HtmlPage.h"
#include "html/Stationery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int zoom = static_cast<int>(data[0] % 16) - 4;
    const int transition = data[1] % 2 ? 23 : 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2),
                                           static_cast<qsizetype>(size - 2));
    const html::HtmlFullRead read = html::readHtmlVerses(text);
    if (!read.dateiEnde.isEmpty() && read.verses.isEmpty()) std::abort();
    for (qsizetype i = 0; i + 1 < read.verses.size(); ++i)
        if (read.verses[i].isEmpty()) std::abort(); // only the body's end can be empty

    html::HtmlPageInput in;
    in.buch = QStringLiteral("/tmp/Verse/v.htm");
    in.dateiAnfang = html::stationeryHead(text);
    in.dateiEnde = read.dateiEnde;
    in.label = QStringLiteral(" XL");
    html::HtmlPageOptions o;
    o.zoomPlus = zoom;
    o.transition = transition;
    o.stationery = QStringLiteral("/tmp/Papier/Briefpapier XL.htm");
    const auto folder = [](const QString&) { return true; };
    for (qsizetype i = 0; i < read.verses.size() && i < 4; ++i) {
        in.entry = read.verses[i];
        const html::HtmlPage page = html::buildHtmlPage(in, o, folder);
        if (!page.text.startsWith(QStringLiteral("<!-- autom. erzeugt vom Programm Tavelin -->")))
            std::abort();
        if (html::htmlPageBytes(page.text).size() < page.text.size()) std::abort();
    }
    return 0;
}
