// Reading an HTML verse file: every verse as a browser shows it (full list), or one
// verse drawn at random (QuickTipp). The stationery is chosen after the read.
#include <QFile>
#include <QFileInfo>

#include "app/html/Stationery.h"
#include "app/verses/QuickTippDraws.h"
#include "app/verses/Reading.h"
#include "text/html/HtmlVerses.h"

bool Reading::readHtml() {
    m_state.DateiAnfang.clear();
    m_state.DateiEnde.clear();

    if (m_state.StartTipp == 0) {
        if (!QFileInfo(m_state.Buch).isFile()) return true;
        const HtmlQuickTipp draw = drawHtmlVerse(m_state.Buch, m_indexes, drawHooks());
        if (draw.cancelled) return false;
        if (draw.entry) m_state.Verse.append(*draw.entry);
    } else {
        // The file is parsed as a browser parses it, in pieces, and each verse goes
        // into the list as it is found.
        QFile file(m_state.Buch);
        if (!QFileInfo(m_state.Buch).isFile() || !file.open(QIODevice::ReadOnly)) return true;
        // A read step after every verse, as after every line of a text file, and
        // between the pieces of the file.
        bool cancelled = false;
        const auto step = [&] {
            m_view.setPanel2Count(m_state.Verse.count());
            if (readStep(m_state.Verse.count())) return true;
            cancelled = true;
            return false;
        };
        const bool whole = html::forEachHtmlVerse(
            file,
            [&](const html::HtmlVerseUtf8& verse) {
                m_state.Verse.appendUtf8(verse.html);
                return step();
            },
            [&](qint64) { return step(); });
        file.close();
        if (cancelled) return false;
        // The browser closes the body at the end of the file, whatever the file wrote.
        if (whole) m_state.DateiEnde = QStringLiteral("</body>\r\n</html>");
        m_view.setPanel2(QString::number(m_state.Verse.count()));
    }
    m_stationery.Hintergrund();
    m_options.write(Setting::Datei(3), m_state.Buch);
    return true;
}
