// Any text as an HTML verse file and as a stationery page: the full-list cut, checked
// against a plain reading of the rules that rescans the whole buffer for every test,
// then the page head and the generated page for the verses cut, at any zoom and
// transition.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "text/html/HtmlCut.h"
#include "text/html/HtmlPage.h"
#include "text/html/HtmlText.h"
#include "text/html/Stationery.h"

namespace {

QString lowerAscii(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return out;
}

qsizetype at(const QString& buffer, const char* tag) {
    return lowerAscii(buffer).indexOf(QLatin1String(tag));
}

html::HtmlFullRead reference(const QString& text) {
    html::HtmlFullRead read;
    QString buffer;
    bool body = false;
    for (QString line : html::splitLines(text)) {
        if (!body) {
            if (at(line, "<body") >= 0) {
                body = true;
                const qsizetype gt = line.indexOf(u'>');
                buffer += gt < 0 ? line : line.mid(gt + 1);
            }
            continue;
        }
        for (qsizetype p; (p = at(line, "<p>&nbsp;</p>")) >= 0;)
            line.remove(p, 13);
        if (line.isEmpty()) continue;
        buffer += line;
        bool trigger = false;
        for (const char* t : {"br>", "p>", "<h", "</h", "</div>", "<div", "</script"})
            trigger = trigger || at(line, t) >= 0;
        while (trigger) {
            const QString remembered = buffer;
            if (at(buffer, "<script") >= 0 && at(buffer, "</script") < 0) break;
            qsizetype n = -1, p;
            if ((p = at(buffer, "</script>")) >= 0)
                n = p + 9;
            else if ((p = at(buffer, "<br>")) >= 5)
                n = p;
            else if ((p = at(buffer, "</br>")) >= 0)
                n = p + 5;
            else if ((p = at(buffer, "<p>")) >= 3 && at(buffer, "<font") > p)
                n = p + 3;
            else if ((p = at(buffer, "</p>")) >= 0)
                n = p + 4;
            else if ((p = at(buffer, "<h")) >= 5)
                n = p;
            else if ((p = at(buffer, "</h")) >= 0)
                n = p + 5;
            else if ((p = at(buffer, "</div>")) >= 0)
                n = p + 6;
            else if ((p = at(buffer, "<div")) >= 5)
                n = p;
            else
                break;
            const QString piece = buffer.left(n);
            read.verses.append(piece);
            buffer.remove(piece, Qt::CaseSensitive);
            if (buffer == remembered) break;
        }
        if (at(buffer, "</body") >= 0) {
            read.verses.append(buffer.left(at(buffer, "</body")));
            read.dateiEnde = html::bodyEndTail();
            break;
        }
    }
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int zoom = static_cast<int>(data[0] % 16) - 4;
    const int transition = data[1] % 2 ? 23 : 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2),
                                           static_cast<qsizetype>(size - 2));
    const html::HtmlFullRead read = html::readHtmlVerses(text);
    const html::HtmlFullRead plain = reference(text);
    if (read.verses != plain.verses || read.dateiEnde != plain.dateiEnde) std::abort();
    if (!read.dateiEnde.isEmpty() && read.verses.isEmpty()) std::abort();
    for (qsizetype i = 0; i + 1 < read.verses.size(); ++i)
        if (read.verses[i].isEmpty()) std::abort(); // only the body's end can be empty

    // The command line's text of a verse: tags and references only ever shrink.
    if (html::plainText(text).size() > text.size()) std::abort();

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
