// Load, activation and unload of the main window, and the QuickTipp switch.
#include <QLocale>

#include "app/FrmTip.h"
#include "app/Options.h"
#include "platform/FileServices.h"
#include "text/Caption.h"

void FrmTip::start() {
    load();
    m_frame->show();
    runOrDefer([this] { activate(); });
}

void FrmTip::load() {
    setBarColor(QColor(233, 233, 0));

    Rect outer = m_frame->outerBounds();
    const std::optional<double> left = m_options.read(Setting::FensterPosLinks);
    // Where the desktop places windows itself (Wayland), a saved position means nothing.
    if (!left || *left == 0 || !m_services.screen->hasWindowPositions()) {
        setMenuChecked(Menu::mnuFensterposition, false);
    } else {
        SavedPosition saved{left, m_options.read(Setting::FensterPosOben),
                            m_options.read(Setting::FensterPosWeite),
                            m_options.read(Setting::FensterPosHöhe)};
        const QSize screen = m_services.screen->sizeTwips();
        outer = restoreWindowBounds(outer, saved, screen.width(), screen.height());
        setMenuChecked(Menu::mnuFensterposition, true);
    }
    m_frame->setOuterBounds(outer);

    setWindowTitle(captionWithDate(m_designCaption, m_services.clock->now().date(), QLocale()));

    const int innerWidth = m_frame->innerSize().width();
    m_bounds.webBrowser1 = Rect{50, 0, innerWidth - 2 * 225, m_bounds.webBrowser1.height};
    m_bounds.picture1 = m_bounds.webBrowser1;
    applyBounds();

    Symbolchecken();
    RecentDateien();
}

void FrmTip::activate() {
    if (m_options.read(Setting::StartdateiEinAus) != 0) {
        setMenuChecked(Menu::mnuStartdateiEinAus, true);
        m_state.Buch = m_options.read(Setting::Startdatei);
        setMenuCaption(Menu::mnuStartdateiwählen, QStringLiteral("Startdatei... ") + m_state.Buch);
    } else {
        setMenuChecked(Menu::mnuStartdateiEinAus, false);
        m_state.Buch = m_options.read(Setting::LetzteDatei);
    }
    m_state.StartTipp = m_options.read(Setting::QuickTipp) > 0 ? 0 : 1;
    einlesen();
    if (m_options.read(Setting::MusikEinAus) > 0) {
        setImageVisible(Control::Picture2A, false);
        m_services.music->play(m_options.read(Setting::Musikdatei, programFolderMusicFile()));
    } else {
        setImageVisible(Control::Picture2A, true);
        m_services.music->unload();
    }
    Menüchecken();
}

void FrmTip::unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    m_services.music->unload();
    m_options.write(Setting::LetzteDatei, m_state.Buch);
}

void FrmTip::mnuQuickTipp_Click() {
    if (menuChecked(Menu::mnuQuickTipp)) {
        m_options.write(Setting::QuickTipp, QStringLiteral("0"));
        m_state.StartTipp = 1;
        einlesen();
    } else {
        m_options.write(Setting::QuickTipp, QStringLiteral("1"));
        m_state.StartTipp = 0;
        cmdNextTip_Click();
    }
    Menüchecken();
}

QString FrmTip::programFolderMusicFile() const {
    return Files::join(m_services.paths.programFolder,
                       Files::firstMatch(m_services.paths.programFolder, QStringLiteral("*.wav")));
}
