// Any bytes as an HTML verse file and as a stationery page: the verses as a browser
// shows them (each with text that shows, its byte range inside the file, a verse
// again from those bytes), the same read through a device in
// pieces and as byte ranges, each line as a whole verse line, then the page head and
// the generated page for the verses, at any zoom and transition.
#include <QBuffer>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "text/html/HtmlPage.h"
#include "text/html/HtmlText.h"
#include "text/html/HtmlVerses.h"
#include "text/html/Stationery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int zoom = static_cast<int>(data[0] % 16) - 4;
    const int transition = data[1] % 2 ? 23 : 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2),
                           static_cast<qsizetype>(size - 2));
    const QString text = QString::fromUtf8(bytes);

    const html::HtmlVerseRead read = html::readHtmlVerses(bytes);
    if (read.cancelled) std::abort();
    const html::FileEncoding encoding = html::detectEncoding(bytes, true);
    int readAgain = 0;
    for (const html::HtmlVerse& v : read.verses) {
        if (v.text.trimmed().isEmpty() || v.html.isEmpty()) std::abort();
        // In the file; in file order only where the parser keeps it (text that a
        // browser moves out of a broken table comes before the table).
        if (v.span.start < 0 || v.span.end < v.span.start || v.span.end > bytes.size())
            std::abort();
        // The verse's own bytes hold a verse (not always the same one: a table or an
        // element around it is not in them).
        if (++readAgain > 8) continue;
        html::verseAt(QByteArrayView(bytes).sliced(v.span.start, v.span.end - v.span.start),
                      encoding);
    }

    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    size_t streamed = 0;
    if (!html::forEachHtmlVerse(device, [&](const html::HtmlVerseUtf8& v) {
            if (streamed >= read.verses.size() ||
                QString::fromUtf8(v.html) != read.verses[streamed].html)
                std::abort();
            ++streamed;
            return true;
        }))
        std::abort();
    if (streamed != read.verses.size()) std::abort();
    device.seek(0);
    size_t spans = 0;
    html::scanHtmlVerseSpans(device, encoding, [&](const html::VerseSpan& s) {
        if (spans >= read.verses.size() || s.start != read.verses[spans].span.start ||
            s.end != read.verses[spans].span.end)
            std::abort();
        ++spans;
        return true;
    });
    if (spans != read.verses.size()) std::abort();

    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size() && i < 16; ++i)
        if (const auto v = html::wholeVerseLine(lines[i]); v && v->text.trimmed().isEmpty())
            std::abort();

    // The command line's text of a verse: tags and references only ever shrink.
    if (html::plainText(text).size() > text.size()) std::abort();

    html::HtmlPageInput in;
    in.buch = QStringLiteral("/tmp/Verse/v.htm");
    in.dateiAnfang = html::stationeryHead(text);
    in.dateiEnde = QStringLiteral("</body>\r\n</html>");
    in.label = QStringLiteral(" XL");
    html::HtmlPageOptions o;
    o.zoomPlus = zoom;
    o.transition = transition;
    o.stationery = QStringLiteral("/tmp/Papier/Briefpapier XL.htm");
    const auto folder = [](const QString&) { return true; };
    for (size_t i = 0; i < read.verses.size() && i < 4; ++i) {
        in.entry = read.verses[i].html;
        const html::HtmlPage page = html::buildHtmlPage(in, o, folder);
        if (!page.text.startsWith(QStringLiteral("<!-- autom. erzeugt vom Programm Tavelin -->")))
            std::abort();
        if (html::htmlPageBytes(page.text).size() < page.text.size()) std::abort();
    }
    return 0;
}
