// Check marks, captions, reading mode, timer, panel 1 and the design, all derived
// from the settings again on every run.
#include "app/MenuState.h"
#include "app/DarkSurface.h"
#include "app/desktop/Music.h"
#include "app/display/VerseDisplay.h"
#include "platform/FileServices.h"
#include "text/DesignChoice.h"
#include "text/ReadingRules.h"

// Only references are kept, so every object passed in must outlive this one.
MenuState::MenuState(Session& state, Options& options, IFrmTipView& view, const Paths& paths,
                     IProgramLauncher& launcher, IMusicService& player, ITimer& timer1,
                     Music& music, VerseDisplay& display, IDesktopAppearance& appearance)
    : m_state(state), m_options(options), m_view(view), m_paths(paths), m_launcher(launcher),
      m_player(player), m_timer1(timer1), m_music(music), m_display(display),
      m_appearance(appearance) {}

// Everything is derived from the stored settings on each call, so a caller writes a setting first
// and then calls this; the design comes last through applyDesign.
void MenuState::Menüchecken() {
    bool failed = false;
    const QString folder = m_paths.programFolder;

    const QString archive = Files::firstMatch(folder, QStringLiteral("*entpacken*.exe"));
    m_view.setMenuEnabled(Menu::mnuEntpacken,
                          !archive.isEmpty() && Files::fileExists(Files::join(folder, archive)));
    m_view.setMenuEnabled(Menu::mnuZwischenablage,
                          m_launcher.programExists(QStringLiteral("xclipboard")) ||
                              m_launcher.programExists(QStringLiteral("copyq")));

    if (m_options.read(Setting::QuickTipp) > 0) {
        m_view.setMenuChecked(Menu::mnuQuickTipp, true);
        m_state.StartTipp = 0;
    } else {
        m_view.setMenuChecked(Menu::mnuQuickTipp, false);
        m_state.StartTipp = 1;
    }

    for (Menu entry : {Menu::mnuBildübergang5, Menu::mnuBildübergang6, Menu::mnuBildübergang12,
                       Menu::mnuBildübergang23, Menu::mnuBriefpapierwechselautom,
                       Menu::mnuStartdateiEinAus, Menu::mnuRekorder1, Menu::mnuRekorder2,
                       Menu::mnuRekorder3, Menu::mnuMusikEinAus, Menu::mnuGrau, Menu::mnuGelb})
        m_view.setMenuChecked(entry, false);

    if (m_options.read(Setting::Briefpapierwechsel) > 0)
        m_view.setMenuChecked(Menu::mnuBriefpapierwechselautom, true);
    const bool startFile = m_options.read(Setting::StartdateiEinAus) > 0;
    if (startFile) m_view.setMenuChecked(Menu::mnuStartdateiEinAus, true);

    if (m_options.read(Setting::MusikEinAus) > 0) {
        m_view.setMenuChecked(Menu::mnuMusikEinAus, true);
        m_view.setImageVisible(Control::Picture2A, false);
    } else {
        m_view.setImageVisible(Control::Picture2A, true);
        m_player.unload();
    }
    m_view.setMenuCaption(
        Menu::mnuMusikDatei,
        QStringLiteral("Musikdatei... ") +
            m_options.read(Setting::Musikdatei, m_music.programFolderMusicFile()));

    const double direction = m_options.read(Setting::NächsterVers);
    if (direction == 1) m_view.setMenuChecked(Menu::mnuRekorder1, true);
    if (direction == 2) m_view.setMenuChecked(Menu::mnuRekorder2, true);
    if (direction == 3) m_view.setMenuChecked(Menu::mnuRekorder3, true);
    // These four marks follow their settings directly, and any value above 0 means checked.
    m_view.setMenuChecked(Menu::mnuJederVersEinmal, m_options.read(Setting::JederVersEinmal) > 0);
    m_view.setMenuChecked(Menu::mnuVersDesTages, m_options.read(Setting::VersDesTages) > 0);
    m_view.setMenuChecked(Menu::mnuJedenVersVorlesen,
                          m_options.read(Setting::JedenVersVorlesen) > 0);
    m_view.setMenuChecked(Menu::mnuMitteilung, m_options.read(Setting::Mitteilung) > 0);

    const double transition = m_options.read(Setting::Bildübergang);
    for (int t : {5, 6, 12, 23})
        if (transition == t) m_view.setMenuChecked(mnuBildübergang(t), true);

    static const int intervals[] = {5, 10, 15, 20, 30, 60, 180};
    for (int n : intervals)
        m_view.setMenuChecked(mnuHTMLSekunden(n), false);
    const double seconds = m_options.read(Setting::Sekunden);
    const QString tip = m_view.panel1Tip();
    // Panel 1 is rebuilt from its tool tip each time, so the seconds suffix never piles up over
    // repeated calls.
    if (seconds > 0) {
        m_view.setPanel1(tip + QStringLiteral("   Sek.:") + ReadingRules::numberText(seconds));
        m_timer1.setEnabled(true);
        for (int n : intervals)
            if (seconds == n) m_view.setMenuChecked(mnuHTMLSekunden(n), true);
    } else {
        m_timer1.setEnabled(false);
        m_view.setPanel1(tip);
    }
    // This starts again from the tip, so the start-file mark replaces the seconds suffix.
    if (startFile) m_view.setPanel1(tip + QStringLiteral("   SD"));

    // No earlier step records a failure, so applyDesign starts with `failed` still false.
    applyDesign(failed);
}

// DesignChoice::shown weighs the stored choice, the follow flag and the desktop's preference; only
// its Dunkel result counts as dark.
bool MenuState::darkShown() {
    const double chosen = m_options.read(Setting::Design);
    const bool follow = m_options.read(Setting::DesignWieDesktop) > 0;
    // The desktop is asked only while the design follows it.
    const bool desktopDark = follow && m_appearance.prefersDark();
    return DesignChoice::shown(chosen, follow, desktopDark) == DesignChoice::Dunkel;
}

void MenuState::darkDesignAtLoad() {
    if (!darkShown()) return;
    m_view.loadDesign(123);
    m_view.setBarColor(DarkSurface::Bar);
    m_view.setDarkSurface(true);
}

// Both light marks are cleared and then set again from the stored choice, so they show the user's
// pick even while the dark pictures are loaded.
void MenuState::applyDesign(bool failed) {
    const double chosen = m_options.read(Setting::Design);
    const bool follow = m_options.read(Setting::DesignWieDesktop) > 0;
    m_view.setMenuChecked(Menu::mnuDesignWieDesktop, follow);
    // mnuDunkel is checked only for an explicit dark choice, not when the dark design comes from
    // following the desktop.
    m_view.setMenuChecked(Menu::mnuDunkel, chosen == DesignChoice::Dunkel);
    m_view.setMenuChecked(Menu::mnuGrau, false);
    m_view.setMenuChecked(Menu::mnuGelb, false);
    if (darkShown()) {
        // The marks keep the user's choice; a stored "2" waits for the light design.
        if (chosen == DesignChoice::Grau)
            m_view.setMenuChecked(Menu::mnuGrau, true);
        else if (chosen != DesignChoice::Dunkel)
            m_view.setMenuChecked(Menu::mnuGelb, true);
        if (!m_view.loadDesign(123)) failed = true;
        m_view.setBarColor(DarkSurface::Bar);
        m_view.setDarkSurface(true);
        if (failed) m_view.setPanel1(m_view.panel1() + QStringLiteral(" FEHLER [Design 3]"));
        return;
    }
    // This is read before it is switched off, because it tells whether dark pictures are still
    // loaded and must be replaced below; for example, with choice 0 while following a desktop that
    // turns light, the yellow pictures from 112 are reloaded.
    const bool backFromDark = m_view.darkSurface();
    m_view.setDarkSurface(false);

    // Choice 1 loads the grey pictures; a failure from any earlier step is reported together with
    // this design's label.
    if (chosen == 1) {
        m_view.setMenuChecked(Menu::mnuGrau, true);
        if (!m_view.loadDesign(101)) failed = true;
        m_view.setBarColor(QColor(178, 178, 178));
        if (failed) m_view.setPanel1(m_view.panel1() + QStringLiteral(" FEHLER [Design 1]"));
    } else {
        m_view.setMenuChecked(Menu::mnuGelb, true);
    }
    // Back from the dark design, "0" shows the yellow pictures the window started with.
    if (m_options.read(Setting::Design) == 2 || (backFromDark && chosen != 1)) {
        // Only a stored 2 is rewritten to 0; returning from dark with 0 reloads the yellow
        // pictures without writing anything.
        if (m_options.read(Setting::Design) == 2 &&
            !m_options.write(Setting::Design, QStringLiteral("0")))
            failed = true;
        m_view.setMenuChecked(Menu::mnuGelb, true);
        if (!m_view.loadDesign(112)) failed = true;
        m_view.setBarColor(QColor(233, 233, 0));
        if (failed) m_view.setPanel1(m_view.panel1() + QStringLiteral(" FEHLER [Design 2]"));
    }
}

void MenuState::mnuGelb_Click() {
    m_options.write(Setting::Design, QStringLiteral("2"));
    Menüchecken();
}

void MenuState::mnuGrau_Click() {
    m_options.write(Setting::Design, QStringLiteral("1"));
    Menüchecken();
}

void MenuState::mnuDunkel_Click() {
    m_options.write(Setting::Design, QStringLiteral("3"));
    Menüchecken();
}

// Flips the stored flag from the current mark: a checked entry writes 0 and an unchecked one
// writes 1.
void MenuState::mnuDesignWieDesktop_Click() {
    m_options.write(Setting::DesignWieDesktop, m_view.menuChecked(Menu::mnuDesignWieDesktop)
                                                   ? QStringLiteral("0")
                                                   : QStringLiteral("1"));
    Menüchecken();
}

// Only the design and its marks are derived again; the other marks, the timer and panel 1's text
// are left as they are, apart from an error note.
void MenuState::desktopChanged() {
    applyDesign(false);
}

// A click on the checked entry stores 0 and a click on an unchecked one stores `value`; the marks
// and the shown verse are then derived again so the change shows at once.
void MenuState::toggleOption(Menu entry, const NumberSetting& setting, const QString& value) {
    m_options.write(setting, m_view.menuChecked(entry) ? QStringLiteral("0") : value);
    Menüchecken();
    m_display.DisplayCurrentTip();
}
