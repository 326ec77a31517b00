// Check marks, captions, reading mode, timer, panel 1 and the design, all derived
// from the settings again on every run.
#include "app/FrmTip.h"
#include "platform/FileServices.h"
#include "text/ReadingRules.h"

// Rebuilds every mark from the stored settings on each call, so a caller writes a setting first
// and then calls this; besides the menus it sets StartTipp, the timer, panel 1, Picture2A and the
// design pictures.
void FrmTip::Menüchecken() {
    bool failed = false;
    const QString folder = m_services.paths.programFolder;

    // The unpack entry is enabled only when a file matching the pattern is found in the program
    // folder and exists there.
    const QString archive = Files::firstMatch(folder, QStringLiteral("*entpacken*.exe"));
    setMenuEnabled(Menu::mnuEntpacken,
                   !archive.isEmpty() && Files::fileExists(Files::join(folder, archive)));
    setMenuEnabled(Menu::mnuZwischenablage,
                   m_services.launcher->programExists(QStringLiteral("xclipboard")) ||
                       m_services.launcher->programExists(QStringLiteral("copyq")));

    // QuickTipp defaults to 1, so StartTipp stays 0 unless the setting is stored as 0 or less.
    if (m_options.read(Setting::QuickTipp) > 0) {
        setMenuChecked(Menu::mnuQuickTipp, true);
        m_state.StartTipp = 0;
    } else {
        setMenuChecked(Menu::mnuQuickTipp, false);
        m_state.StartTipp = 1;
    }

    // Every choice entry is cleared first, so only the ones the settings name end up checked; a
    // stored value outside the known choices leaves its group unmarked.
    for (Menu entry : {Menu::mnuBildübergang5, Menu::mnuBildübergang6, Menu::mnuBildübergang12,
                       Menu::mnuBildübergang23, Menu::mnuBriefpapierwechselautom,
                       Menu::mnuStartdateiEinAus, Menu::mnuRekorder1, Menu::mnuRekorder2,
                       Menu::mnuRekorder3, Menu::mnuMusikEinAus, Menu::mnuGrau, Menu::mnuGelb})
        setMenuChecked(entry, false);

    if (m_options.read(Setting::Briefpapierwechsel) > 0)
        setMenuChecked(Menu::mnuBriefpapierwechselautom, true);
    const bool startFile = m_options.read(Setting::StartdateiEinAus) > 0;
    if (startFile) setMenuChecked(Menu::mnuStartdateiEinAus, true);

    // With music on, Picture2A is hidden; with music off, it is shown and the player is unloaded.
    if (m_options.read(Setting::MusikEinAus) > 0) {
        setMenuChecked(Menu::mnuMusikEinAus, true);
        setImageVisible(Control::Picture2A, false);
    } else {
        setImageVisible(Control::Picture2A, true);
        m_services.music->unload();
    }
    // The caption shows the stored file, or the program folder's music file when none is stored.
    setMenuCaption(Menu::mnuMusikDatei,
                   QStringLiteral("Musikdatei... ") +
                       m_options.read(Setting::Musikdatei, programFolderMusicFile()));

    const double direction = m_options.read(Setting::NächsterVers);
    if (direction == 1) setMenuChecked(Menu::mnuRekorder1, true);
    if (direction == 2) setMenuChecked(Menu::mnuRekorder2, true);
    if (direction == 3) setMenuChecked(Menu::mnuRekorder3, true);

    // Only the four listed transitions have entries, so a stored 8, for example, checks none of
    // them.
    const double transition = m_options.read(Setting::Bildübergang);
    for (int t : {5, 6, 12, 23})
        if (transition == t) setMenuChecked(mnuBildübergang(t), true);

    static const int intervals[] = {5, 10, 15, 20, 30, 60, 180};
    for (int n : intervals)
        setMenuChecked(mnuHTMLSekunden(n), false);
    const double seconds = m_options.read(Setting::Sekunden);
    const QString tip = panel1Tip();
    // Panel 1 is rebuilt from its tool tip (the current file) on every run, so the suffixes never
    // pile up over repeated calls.
    if (seconds > 0) {
        setPanel1(tip + QStringLiteral("   Sek.:") + ReadingRules::numberText(seconds));
        m_timer1->setEnabled(true);
        for (int n : intervals)
            if (seconds == n) setMenuChecked(mnuHTMLSekunden(n), true);
    } else {
        m_timer1->setEnabled(false);
        setPanel1(tip);
    }
    // This starts again from the tip, so the start-file mark replaces the seconds suffix instead
    // of adding to it.
    if (startFile) setPanel1(tip + QStringLiteral("   SD"));

    // Design 1 loads the grey pictures from 101; any other value only checks the yellow entry and
    // loads nothing in this step.
    if (m_options.read(Setting::Design) == 1) {
        setMenuChecked(Menu::mnuGrau, true);
        if (!loadDesign(101)) failed = true;
        setBarColor(QColor(178, 178, 178));
        if (failed) setPanel1(panel1() + QStringLiteral(" FEHLER [Design 1]"));
    } else {
        setMenuChecked(Menu::mnuGelb, true);
    }
    // A stored 2 is a one-time request: it is rewritten to 0 and the yellow pictures from 112 are
    // loaded, so later runs leave the loaded pictures as they are.
    if (m_options.read(Setting::Design) == 2) {
        if (!m_options.write(Setting::Design, QStringLiteral("0"))) failed = true;
        setMenuChecked(Menu::mnuGelb, true);
        if (!loadDesign(112)) failed = true;
        setBarColor(QColor(233, 233, 0));
        if (failed) setPanel1(panel1() + QStringLiteral(" FEHLER [Design 2]"));
    }
}

// Stores the choice, and Menüchecken then applies it, including the one-time rewrite of 2 to 0.
void FrmTip::mnuGelb_Click() {
    m_options.write(Setting::Design, QStringLiteral("2"));
    Menüchecken();
}

void FrmTip::mnuGrau_Click() {
    m_options.write(Setting::Design, QStringLiteral("1"));
    Menüchecken();
}

// A click on the checked entry stores 0 and a click on an unchecked one stores `value`; the marks
// and the shown verse are then derived again so the change shows at once.
void FrmTip::toggleOption(Menu entry, const NumberSetting& setting, const QString& value) {
    m_options.write(setting, menuChecked(entry) ? QStringLiteral("0") : value);
    Menüchecken();
    DisplayCurrentTip();
}
