// Which window kind shows the current file, which file is read, and the commands
// that choose a file or a window kind before reading.
#include "app/MenuState.h"
#include "app/Options.h"
#include "app/display/VerseDisplay.h"
#include "app/html/Stationery.h"
#include "app/verses/Reading.h"
#include "platform/FileServices.h"
#include "platform/RichTextView.h"
#include "text/VerseText.h"

namespace {
// Each is joined to the program folder by standardFile() and read in place of a chosen file that
// does not exist.
const QString StandardTxt = QStringLiteral("TIPP_DES_TAGES.TXT");
const QString StandardRtf = QStringLiteral("TIPP_DES_TAGES.RTF");
const QString StandardHtm = QStringLiteral("TIPP_DES_TAGES.HTM");
// Entries that only the HTML window offers.
const Menu HtmlOnly[] = {Menu::mnuHTMHintergrund, Menu::mnuHTMHintergrundStandard,
                         Menu::mnuHTMLBildübergänge, Menu::mnuBriefpapierwechselautom};
} // namespace

Reading::Reading(Session& state, Options& options, IFrmTipView& view, const Services& services,
                 CommandQueue& commands, Navigation& navigation, VerseDisplay& display,
                 MenuState& menus, Stationery& stationery)
    : m_state(state), m_options(options), m_view(view), m_text1(&view.text1()),
      m_services(services), m_commands(commands), m_navigation(navigation), m_display(display),
      m_menus(menus), m_stationery(stationery),
      m_indexes(VerseIndexStore::folderIn(services.paths.cacheFolder)) {}

QString Reading::standardFile(const QString& name) const {
    return Files::join(m_services.paths.programFolder, name);
}

void Reading::einlesen() {
    // A read already under way finishes first (see CommandQueue); this only happens
    // when a procedure of the read itself asks for another.
    if (m_commands.readRunning()) {
        // The call only queues itself; nothing of the menus or the file changes until the running
        // read has ended.
        m_commands.defer([this] { einlesen(); });
        return;
    }
    for (Menu entry : HtmlOnly)
        m_view.setMenuEnabled(entry, false);
    // Printing is on unless the HTML branch below turns it off.
    m_view.setMenuEnabled(Menu::mnuDrucken, true);

    // The chosen name is kept because a text branch may replace Buch with a standard file; each
    // branch starts again from it.
    const QString copy = m_state.Buch;
    // A lambda, not a value, so each check sees Buch as the branch before left it: a missing
    // "a.txt" becomes TIPP_DES_TAGES.TXT, and the rtf check then sees "txt".
    const auto ext = [this] { return extensionName(m_state.Buch).toLower(); };

    // The text and the RTF window differ only in their standard file.
    const auto textWindow = [&](const QString& standard) {
        m_view.setCheckValue(0);
        m_state.Buch = copy;
        m_view.setBrowserVisible(false);
        m_view.setPicture1Visible(true);
        if (!Files::fileExists(m_state.Buch)) m_state.Buch = standardFile(standard);
    };
    // A name without extension that names no file ("0", "Standard") is no collection.
    const bool collection =
        verseKindOf(m_state.Buch) == VerseKind::Fortune && Files::fileExists(m_state.Buch);
    // The branches are not exclusive and the last that matches decides the window: "a.htm" with
    // Fensterumstellung Text runs the text branch and then the HTML branch, ending in the browser.
    if (ext() == QLatin1String("txt") || collection ||
        m_state.Fensterumstellung == WindowKind::Text)
        textWindow(StandardTxt);
    if (ext() == QLatin1String("rtf") || m_state.Fensterumstellung == WindowKind::Rtf)
        textWindow(StandardRtf);
    if (ext().startsWith(QLatin1String("htm")) || m_state.Fensterumstellung == WindowKind::Html) {
        m_view.setCheckValue(1);
        m_state.Buch = copy;
        m_view.setBrowserVisible(true);
        m_view.setPicture1Visible(false);
        m_view.setMenuEnabled(Menu::mnuDrucken, false);
        for (Menu entry : HtmlOnly)
            m_view.setMenuEnabled(entry, true);
        if (!Files::fileExists(m_state.Buch)) m_state.Buch = standardFile(StandardHtm);
    }

    m_view.setPanel1(m_state.Buch);
    m_view.setMenuCaption(Menu::mnuDatei1, m_state.Buch);
    // The generator is seeded anew before every load, so draws after a read do not repeat the last
    // ones.
    m_services.random->seedFromClock();

    if (Files::fileExists(m_state.Buch)) {
        LoadTips();
        return;
    }
    // With no file, not even the standard one, the menus are set and the text view shows the
    // not-found text instead of a verse.
    m_menus.Menüchecken();
    m_view.setPanel1(fileNameOf(m_state.Buch) + QStringLiteral("  Nicht gefunden."));
    m_view.setPanel2(QStringLiteral("?"));
    m_text1->setFontSize(10);
    m_text1->setText(
        notFoundText(m_state.Buch, m_services.paths.programFolder, QStringLiteral("Tavelin")));
    m_view.setBrowserVisible(false);
    m_view.setPicture1Visible(true);
}

void Reading::chkLoadTipsAtStartup_Click() {
    const auto pick = [this](WindowKind kind, const QString& standard) {
        // Reads the file stored for that window kind and falls back to its standard file when that
        // file does not exist.
        m_state.Buch = m_options.read(Setting::Datei(number(kind)));
        if (!Files::fileExists(m_state.Buch)) m_state.Buch = standardFile(standard);
    };
    // A nonzero check value, as the HTML branch of einlesen sets it, chooses the HTML window;
    // otherwise the current file's extension decides between RTF and text.
    if (m_view.checkValue() != 0) {
        pick(WindowKind::Html, StandardHtm);
        m_state.Fensterumstellung = WindowKind::Html;
    } else if (extensionName(m_state.Buch).toLower() == QLatin1String("rtf")) {
        pick(WindowKind::Rtf, StandardRtf);
        m_state.Fensterumstellung = WindowKind::Rtf;
    } else {
        pick(WindowKind::Text, StandardTxt);
        m_state.Fensterumstellung = WindowKind::Text;
    }
    einlesen();
}

void Reading::openStandard(WindowKind kind) {
    m_state.Buch = standardFile(kind == WindowKind::Text  ? StandardTxt
                                : kind == WindowKind::Rtf ? StandardRtf
                                                          : StandardHtm);
    m_state.Fensterumstellung = kind;
    einlesen();
    // The standard HTML file comes on its original stationery.
    if (kind == WindowKind::Html) m_stationery.mnuHTMHintergrundStandard_Click();
}

void Reading::switchWindow(WindowKind kind) {
    // No fallback here: a stored file that does not exist is replaced by the standard file inside
    // einlesen.
    m_state.Buch = m_options.read(Setting::Datei(number(kind)));
    m_state.Fensterumstellung = kind;
    einlesen();
}

void Reading::mnuAktualisieren_Click() {
    // Whatever the read leaves in Versindex is overwritten with the index from before, so
    // refreshing shows the same entry of the new list.
    const qint32 kept = m_state.Versindex;
    einlesen();
    m_state.Versindex = kept;
    m_display.DisplayCurrentTip();
}
