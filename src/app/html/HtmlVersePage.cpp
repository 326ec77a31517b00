/*
 * Builds the HTML page for the current verse and shows it in the browser view. show first reads
 * the page options from the settings. It then finds the stationery name, either from the change
 * pages after Stationery::Hintergrund has run or from the fixed setting. Next it fills the page
 * input from the session, writes the page bytes into the program folder and sends the browser
 * there. The session's Bild is read by the build and replaced by the build's result, and the
 * status line receives the label, zoom and marks used.
 */
#include "app/html/HtmlVersePage.h"

#include <QRandomGenerator>

#include "app/html/Stationery.h"
#include "platform/FileServices.h"
#include "text/html/HtmlPage.h"
#include "text/html/Stationery.h"

HtmlVersePage::HtmlVersePage(Session& state, Options& options, const Paths& paths,
                             IBrowserView& browser, Stationery& stationery)
    : m_state(state), m_options(options), m_paths(paths), m_browser(browser),
      m_stationery(stationery) {}

QString HtmlVersePage::pagePath() const {
    return Files::join(m_paths.programFolder, html::productName() + QStringLiteral(".htm"));
}

void HtmlVersePage::show(StatusLine& status) {
    html::HtmlPageOptions options;
    options.stationeryChange = static_cast<int>(m_options.read(Setting::Briefpapierwechsel));
    // Only a stored HtmlBriefpapier setting replaces the stationery that HtmlPageOptions holds by
    // default.
    if (m_options.contains(Setting::HtmlBriefpapier))
        options.stationery = m_options.read(Setting::HtmlBriefpapier);
    options.transition = static_cast<int>(m_options.read(Setting::Bildübergang));
    options.zoomPlus = static_cast<int>(m_options.readWhole(Setting::HtmlSchriftgrößePlus));

    QString s;
    // Hintergrund runs before anything below reads the session, because it may fill Wechselseiten
    // and replace DateiAnfang. Seitenindex counts from 1, so 0 or an index past the list leaves s
    // empty; for example, index 3 with two change pages gives no name.
    if (options.stationeryChange > 0) {
        m_stationery.Hintergrund();
        const qsizetype i = m_state.Seitenindex;
        if (i >= 1 && i <= m_state.Wechselseiten.size()) s = m_state.Wechselseiten.at(i - 1);
    } else {
        s = m_options.read(Setting::HtmlBriefpapier);
    }

    html::HtmlPageInput input;
    if (m_state.Verse.contains(m_state.Versindex))
        input.entry = m_state.Verse.at(m_state.Versindex);
    input.buch = m_state.Buch;
    input.dateiAnfang = m_state.DateiAnfang;
    input.dateiEnde = m_state.DateiEnde;
    input.label = html::stationeryLabel(s, Files::fileExists);
    input.bild = m_state.Bild;
    const html::HtmlPage page = html::buildHtmlPage(input, options, Files::folderExists);
    // The build's picture replaces the session's, so the next page is built from it.
    m_state.Bild = page.bild;

    // A program folder that cannot be written keeps its last page, and the browser
    // is sent to it all the same.
    const QString path = pagePath();
    Files::writeFileAtomically(path, html::htmlPageBytes(page.text));
    // The effect is only drawn on the screen: its random choice is not the program's
    // random sequence.
    const int effect =
        html::transitionEffect(options.transition, QRandomGenerator::global()->generateDouble());
    // The same path is navigated whether or not the write above succeeded.
    m_browser.navigate(path, effect);

    status.kindLabel = input.label;
    status.zoom = options.zoomPlus;
    status.stationeryMarks = page.marks;
}
