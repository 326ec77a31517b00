// Which window kind shows the current file, which file is read, and the commands
// that choose a file or a window kind before reading.
#include "app/FrmTip.h"
#include "app/Options.h"
#include "platform/FileServices.h"
#include "platform/RichTextView.h"
#include "text/VerseText.h"

namespace {
const QString StandardTxt = QStringLiteral("TIPP_DES_TAGES.TXT");
const QString StandardRtf = QStringLiteral("TIPP_DES_TAGES.RTF");
const QString StandardHtm = QStringLiteral("TIPP_DES_TAGES.HTM");
// Entries that only the HTML window offers.
const Menu HtmlOnly[] = {Menu::mnuHTMHintergrund, Menu::mnuHTMHintergrundStandard,
                         Menu::mnuHTMLBildübergänge, Menu::mnuBriefpapierwechselautom};
} // namespace

QString FrmTip::standardFile(const QString& name) const {
    return Files::join(m_services.paths.programFolder, name);
}

void FrmTip::einlesen() {
    // A read already under way finishes first (see runOrDefer); this only happens
    // when a procedure of the read itself asks for another.
    if (readRunning()) {
        m_deferred.push_back([this] { einlesen(); });
        return;
    }
    for (Menu entry : HtmlOnly)
        setMenuEnabled(entry, false);
    setMenuEnabled(Menu::mnuDrucken, true);

    const QString copy = m_state.Buch;
    const auto ext = [this] { return extensionName(m_state.Buch).toLower(); };

    // The text and the RTF window differ only in their standard file.
    const auto textWindow = [&](const QString& standard) {
        setCheckValue(0);
        m_state.Buch = copy;
        setBrowserVisible(false);
        setPicture1Visible(true);
        if (!Files::fileExists(m_state.Buch)) m_state.Buch = standardFile(standard);
    };
    if (ext() == QLatin1String("txt") || m_state.Fensterumstellung == 1) textWindow(StandardTxt);
    if (ext() == QLatin1String("rtf") || m_state.Fensterumstellung == 2) textWindow(StandardRtf);
    if (ext().startsWith(QLatin1String("htm")) || m_state.Fensterumstellung == 3) {
        setCheckValue(1);
        m_state.Buch = copy;
        setBrowserVisible(true);
        setPicture1Visible(false);
        setMenuEnabled(Menu::mnuDrucken, false);
        for (Menu entry : HtmlOnly)
            setMenuEnabled(entry, true);
        if (!Files::fileExists(m_state.Buch)) m_state.Buch = standardFile(StandardHtm);
    }

    setPanel1(m_state.Buch);
    setMenuCaption(Menu::mnuDatei1, m_state.Buch);
    m_services.random->seedFromClock();

    if (Files::fileExists(m_state.Buch)) {
        LoadTips();
        return;
    }
    Menüchecken();
    setPanel1(fileNameOf(m_state.Buch) + QStringLiteral("  Nicht gefunden."));
    setPanel2(QStringLiteral("?"));
    m_text1->setFontSize(10);
    m_text1->setText(
        notFoundText(m_state.Buch, m_services.paths.programFolder, QStringLiteral("Tavelin")));
    setBrowserVisible(false);
    setPicture1Visible(true);
}

void FrmTip::chkLoadTipsAtStartup_Click() {
    const auto pick = [this](qint16 kind, const QString& standard) {
        m_state.Buch = m_options.read(Setting::Datei(kind));
        if (!Files::fileExists(m_state.Buch)) m_state.Buch = standardFile(standard);
    };
    if (checkValue() != 0) {
        pick(3, StandardHtm);
        m_state.Fensterumstellung = 3;
    } else if (extensionName(m_state.Buch).toLower() == QLatin1String("rtf")) {
        pick(2, StandardRtf);
        m_state.Fensterumstellung = 2;
    } else {
        pick(1, StandardTxt);
        m_state.Fensterumstellung = 1;
    }
    einlesen();
}

void FrmTip::openStandard(const QString& fileName, qint16 kind) {
    m_state.Buch = standardFile(fileName);
    m_state.Fensterumstellung = kind;
    if (kind == 3) {
        // The standard HTML file comes on its original stationery.
        const auto handler = m_menuClicks.find(Menu::mnuHTMHintergrundStandard);
        if (handler != m_menuClicks.end()) handler->second();
    }
    einlesen();
}

void FrmTip::switchWindow(qint16 kind) {
    m_state.Buch = m_options.read(Setting::Datei(kind));
    m_state.Fensterumstellung = kind;
    einlesen();
}

void FrmTip::mnuAktualisieren_Click() {
    const qint32 kept = m_state.Versindex;
    einlesen();
    m_state.Versindex = kept;
    DisplayCurrentTip();
}
