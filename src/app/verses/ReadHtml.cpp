// Reading an HTML verse file: the body cut into verses (full list), or one verse drawn
// at random (QuickTipp). The stationery is chosen after the read.
#include <QFile>
#include <QFileInfo>

#include "app/html/Stationery.h"
#include "app/verses/QuickTippDraws.h"
#include "app/verses/Reading.h"
#include "text/Encoding.h"
#include "text/LineReader.h"
#include "text/html/HtmlCut.h"

namespace {
// Inside one long line the cancel is asked every few cuts; events run only every so
// many of those asks, as between lines.
constexpr int AsksPerEventRun = 50;
} // namespace

bool Reading::readHtml() {
    m_state.DateiAnfang.clear();
    m_state.DateiEnde.clear();

    if (m_state.StartTipp == 0) {
        if (!QFileInfo(m_state.Buch).isFile()) return true;
        const HtmlQuickTipp draw = drawHtmlVerse(m_state.Buch, m_indexes, drawHooks());
        if (draw.cancelled) return false;
        if (draw.entry) m_state.Verse.append(*draw.entry);
    } else {
        QFile file(m_state.Buch);
        if (!QFileInfo(m_state.Buch).isFile() || !file.open(QIODevice::ReadOnly)) return true;
        const QString text = Encoding::decodeText(file.readAll());
        file.close();
        int asks = 0;
        qsizetype cut = 0; // verses cut so far, as panel 2 shows them
        const html::HtmlFullRead read = html::readHtmlVerses(text, [&](qsizetype count) {
            if (count >= 0) {
                cut = count;
                m_view.setPanel2Count(cut);
                return readStep(cut);
            }
            // Inside a long line: no read step, only Esc.
            if (++asks >= AsksPerEventRun) {
                asks = 0;
                m_services.events->processEvents();
            }
            if (m_state.SearchFlag != 0) return true;
            reportCancel(cut);
            return false;
        });
        for (const QString& verse : read.verses)
            m_state.Verse.append(verse);
        if (read.cancelled) return false;
        m_state.DateiEnde = read.dateiEnde;
        m_view.setPanel2(QString::number(m_state.Verse.count()));
    }
    m_stationery.Hintergrund();
    m_options.write(Setting::Datei(3), m_state.Buch);
    return true;
}
