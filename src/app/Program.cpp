/*
 * Builds every subsystem in the member order of the header, each handed the shared Session, the
 * Options, the window view, the platform services and the other subsystems it calls. wireHandlers
 * then fills two tables from menu entries and controls to handlers, and the window's click
 * callbacks look them up and run them through the command queue. start() and startFromAutostart()
 * share the same load and queued activation, but the autostart path can keep the window hidden
 * while a notification greets. Closing is refused while a read runs and is retried through the
 * queue once the read has stopped.
 */
#include "app/Program.h"

#include <QCoreApplication>

// Members are built in their declaration order, which this list follows. Some lambdas here name
// members built later: m_display's callback uses m_htmlPage, and m_navigation's callback uses
// m_reading. They capture only this, so they work as long as nothing calls them before the
// constructor has finished.
Program::Program(Services services, SettingsStore& store)
    : m_services(std::move(services)), m_options(store), m_timer1(m_services.makeTimer()),
      m_window(std::make_unique<FrmTip>(m_services.frame)),
      m_display(m_state, m_options, *m_window, m_services.paths,
                [this](StatusLine& status) { m_htmlPage.show(status); }),
      m_music(m_options, *m_window, m_services.paths, *m_services.dialogs, *m_services.music),
      m_menus(m_state, m_options, *m_window, m_services.paths, *m_services.launcher,
              *m_services.music, *m_timer1, m_music, m_display, *m_services.appearance),
      m_stationery(m_state, m_options, *m_window, m_services.paths, *m_services.dialogs,
                   *m_services.random, m_menus, showAgain()),
      m_htmlPage(m_state, m_options, m_services.paths, *m_services.browser, m_stationery),
      m_navigation(
          m_state, m_options, *m_window, *m_services.clock, *m_services.random, m_commands,
          *m_timer1, m_services.paths.stateFolder, [this] { m_reading.einlesen(); }, showNew()),
      m_reading(m_state, m_options, *m_window, m_services, m_commands, m_navigation, m_display,
                m_menus, m_stationery),
      m_recent(m_state, m_options, *m_window, *m_services.dialogs, m_reading),
      m_shortcuts(*m_window, *m_services.shortcuts),
      m_sample(m_state, *m_window, m_services.paths, *m_services.dialogs, m_reading),
      m_imageButtons(*m_window), m_keys(m_state, *m_window, *m_timer1),
      m_startUp(m_state, m_options, *m_window, *m_services.clock, *m_services.frame,
                *m_services.music, *m_services.screen, m_reading, m_navigation, m_menus, m_music,
                m_shortcuts, m_recent),
      m_helpAndCopy(*m_window, m_services.paths, *m_services.browser, *m_services.clipboard),
      m_supplement(m_state, *m_window, m_services, m_commands),
      m_open(m_state, m_options, *m_window, m_services.paths, *m_services.dialogs, m_reading,
             m_recent, m_supplement, m_menus),
      m_kept(m_state, *m_window, m_services.paths, m_open),
      m_launching(m_state, *m_window, m_services.paths, *m_services.launcher,
                  *m_services.printDialog),
      m_settings(m_state, m_options, *m_window, *m_services.dialogs, *m_services.frame,
                 *m_services.screen, m_reading),
      m_versePicture(*m_window, m_services.paths, *m_services.browser, *m_services.clipboard,
                     *m_services.dialogs),
      m_hearing(m_state, m_options, *m_window, *m_services.speech, m_commands),
      m_greeting(m_state, *m_window, *m_services.notifications,
                 {[this] {
                      // The greeting's four callbacks, in order, are: advance to the next verse,
                      // open the window, quit, and run a command through the queue. After the
                      // advance, holdTimer switches the timer off again if the frame is still
                      // unshown, whatever the advance did to it.
                      m_navigation.cmdNextTip_Click();
                      holdTimer();
                  },
                  [this] {
                      // The frame is shown before Menüchecken, so the frame counts as shown when
                      // the timer is set again.
                      m_services.frame->show();
                      m_menus.Menüchecken(); // the timer as the settings say
                  },
                  [] { QCoreApplication::quit(); },
                  [this](std::function<void()> command) { m_commands.run(std::move(command)); }}),
      m_suche(m_state, *m_window, m_display, m_commands, m_services, m_window.get()) {
    // The timer starts disabled, and every tick goes to the navigation. Menüchecken and holdTimer
    // later decide whether it runs.
    m_timer1->setEnabled(false);
    m_timer1->setHandler([this] { m_navigation.timerTick(); });
    // A browser service is optional, and the view's container is attached only when one exists.
    if (m_services.browser) m_services.browser->attach(m_window->browserContainer());
    wireHandlers();
    // Coming back from the Info dialog runs the whole activation again.
    m_services.frame->setReturnHandler([this] { m_commands.run([this] { activate(); }); });
    // A change of the desktop appearance is queued like a click, so it never runs in the middle of
    // another command.
    m_services.appearance->setChangeHandler(
        [this] { m_commands.run([this] { m_menus.desktopChanged(); }); });
}

std::function<void()> Program::showAgain() {
    // Given to the stationery, so that a new background redraws the same verse.
    return [this] { m_display.DisplayCurrentTip(); };
}

std::function<void()> Program::showNew() {
    // Given to the navigation for each new verse. The hearing learns of the change before the
    // display shows it.
    return [this] {
        m_hearing.verseChanged();
        m_display.DisplayCurrentTip();
    };
}

Program::~Program() {
    // The QPointer becomes null once a closed dialog has deleted itself, and deleting null does
    // nothing.
    delete m_info.data();
}

Info* Program::info() const {
    // A dialog that has been closed but not yet deleted does not count as open, so mnuInfo_Click
    // builds a new one.
    return m_info && m_info->isVisible() ? m_info.data() : nullptr;
}

void Program::mnuInfo_Click() {
    // Shown again while open, it comes to the front with its text as it was.
    if (Info* open = info()) {
        open->raise();
        open->activateWindow();
        return;
    }
    delete m_info.data(); // a closed one still waiting to be deleted
    // The window is the dialog's Qt parent, and WA_DeleteOnClose lets the dialog delete itself
    // when it is closed.
    m_info = new Info(m_options, *m_window, m_menus, m_commands, m_services.paths, m_window.get());
    m_info->setAttribute(Qt::WA_DeleteOnClose);
    m_info->show();
}

void Program::start() {
    // load restores the saved bounds before the frame is shown. Activation reads the verses, so it
    // runs later from the queue.
    m_startUp.load();
    m_hearing.probe();
    m_services.frame->show();
    m_commands.run([this] { m_startUp.activate(); });
}

void Program::startFromAutostart() {
    // The notification path needs the option above 0 and a server that can greet. Either one
    // missing falls back to the ordinary start.
    if (m_options.read(Setting::Mitteilung) <= 0 || !m_greeting.serverCanGreet()) {
        start();
        return;
    }
    // The same load and activation as a start, only the window stays unshown until the
    // notification is set aside for it.
    m_startUp.load();
    // Activation may switch the timer on through Menüchecken, so holdTimer follows it and runs
    // before the notification is sent.
    m_commands.run([this] {
        m_startUp.activate();
        holdTimer();
        m_greeting.send();
    });
}

void Program::holdTimer() {
    // The verse of the notification is the one the window opens on: no automatic
    // advance while the window is not shown.
    if (!m_services.frame->isShown()) m_timer1->setEnabled(false);
}

bool Program::openFromNotification() {
    // The result says only that the open was queued, not that it has run.
    if (!m_greeting.waiting()) return false;
    m_commands.run([this] { m_greeting.open(); });
    return true;
}

void Program::activate() {
    m_startUp.activate();
}

void Program::wireHandlers() {
    // emplace keeps the first handler for a key, so registering the same entry twice leaves the
    // first one in force.
    const auto on = [this](Menu entry, std::function<void()> handler) {
        m_menuClicks.emplace(entry, std::move(handler));
    };
    const auto onControl = [this](Control control, std::function<void()> handler) {
        m_controlClicks.emplace(control, std::move(handler));
    };
    FrmTip& window = *m_window;
    // Both the quit menu and the OK button close the window, which goes through onClosing.
    on(Menu::mnuBeenden, [&window] { window.close(); });
    onControl(Control::cmdOK, [&window] { window.close(); });
    on(Menu::mnuWindowsReg, [] {});
    on(Menu::mnuQuickTipp, [this] { m_startUp.mnuQuickTipp_Click(); });
    onControl(Control::cmdNextTip, [this] { m_navigation.cmdNextTip_Click(); });
    onControl(Control::CommandVor, [this] { m_navigation.CommandVor_Click(); });
    onControl(Control::CommandZurück, [this] { m_navigation.CommandZurück_Click(); });
    onControl(Control::chkLoadTipsAtStartup, [this] { m_reading.chkLoadTipsAtStartup_Click(); });
    on(Menu::mnuÖffnenNurText, [this] { m_reading.openStandard(WindowKind::Text); });
    on(Menu::mnuÖffnenRTFText, [this] { m_reading.openStandard(WindowKind::Rtf); });
    on(Menu::mnuÖffnenHTMLText, [this] { m_reading.openStandard(WindowKind::Html); });
    on(Menu::mnuFensterUmschaltenNurText, [this] { m_reading.switchWindow(WindowKind::Text); });
    on(Menu::mnuFensterUmschaltenRTFText, [this] { m_reading.switchWindow(WindowKind::Rtf); });
    on(Menu::mnuFensterUmschaltenHTMLText, [this] { m_reading.switchWindow(WindowKind::Html); });
    on(Menu::mnuAktualisieren, [this] { m_reading.mnuAktualisieren_Click(); });
    // Each entry captures its own number. A click on the 30-second entry calls toggleOption with
    // Sekunden and "30". The same pattern holds for NächsterVers with 1 to 3 and for Bildübergang
    // with 5, 6, 12 or 23.
    for (int n : {5, 10, 15, 20, 30, 60, 180}) {
        const Menu entry = mnuHTMLSekunden(n);
        on(entry, [this, entry, n] {
            m_menus.toggleOption(entry, Setting::Sekunden, QString::number(n));
        });
    }
    for (int d : {1, 2, 3}) {
        const Menu entry = mnuRekorder(d);
        on(entry, [this, entry, d] {
            m_menus.toggleOption(entry, Setting::NächsterVers, QString::number(d));
        });
    }
    on(Menu::mnuJederVersEinmal, [this] {
        m_menus.toggleOption(Menu::mnuJederVersEinmal, Setting::JederVersEinmal,
                             QStringLiteral("1"));
    });
    on(Menu::mnuVersDesTages, [this] {
        m_menus.toggleOption(Menu::mnuVersDesTages, Setting::VersDesTages, QStringLiteral("1"));
    });
    on(Menu::mnuMitteilung, [this] {
        m_menus.toggleOption(Menu::mnuMitteilung, Setting::Mitteilung, QStringLiteral("1"));
    });
    on(Menu::mnuGelb, [this] { m_menus.mnuGelb_Click(); });
    on(Menu::mnuGrau, [this] { m_menus.mnuGrau_Click(); });
    on(Menu::mnuDunkel, [this] { m_menus.mnuDunkel_Click(); });
    on(Menu::mnuDesignWieDesktop, [this] { m_menus.mnuDesignWieDesktop_Click(); });
    on(Menu::mnuTextkleiner, [this] { m_display.zoom(-1); });
    on(Menu::mnuTextgrößer, [this] { m_display.zoom(+1); });
    on(Menu::mnuTextStandard, [this] { m_display.mnuTextStandard_Click(); });
    on(Menu::mnuVorlesen, [this] { m_hearing.mnuVorlesen_Click(); });
    on(Menu::mnuJedenVersVorlesen, [this] {
        m_menus.toggleOption(Menu::mnuJedenVersVorlesen, Setting::JedenVersVorlesen,
                             QStringLiteral("1"));
    });
    on(Menu::mnuBeispieltext, [this] { m_sample.mnuBeispieltext_Click(); });
    onControl(Control::Picture2A, [this] { m_music.Picture2A_Click(); });
    onControl(Control::Picture2, [this] { m_music.Picture2_Click(); });
    on(Menu::mnuHTMHintergrund, [this] { m_stationery.mnuHTMHintergrund_Click(); });
    on(Menu::mnuHTMHintergrundStandard, [this] { m_stationery.mnuHTMHintergrundStandard_Click(); });
    on(Menu::mnuBriefpapierwechselautom,
       [this] { m_stationery.mnuBriefpapierwechselautom_Click(); });
    // The picture-transition values are passed on as the text of t.
    for (int t : {5, 6, 12, 23}) {
        const Menu entry = mnuBildübergang(t);
        on(entry, [this, entry, t] {
            m_menus.toggleOption(entry, Setting::Bildübergang, QString::number(t));
        });
    }
    on(Menu::mnuHilfe2, [this] { m_helpAndCopy.mnuHilfe2_Click(); });
    on(Menu::mnuKopieren, [this] { m_helpAndCopy.mnuKopieren_Click(); });
    on(Menu::mnuAlsBild, [this] { m_versePicture.mnuAlsBild_Click(); });
    on(Menu::mnuAlsBildSpeichern, [this] { m_versePicture.mnuAlsBildSpeichern_Click(); });
    on(Menu::mnuSuchen, [this] { m_suche.mnuSuchen_Click(); });
    // Files and other programs.
    for (int k = 1; k <= 9; ++k)
        on(mnuRecent(k), [this, k] { m_recent.mnuRecent_Click(k); });
    on(Menu::mnuRecentListelöschen, [this] { m_recent.mnuRecentListelöschen_Click(); });
    on(Menu::mnuÖffnen, [this] { m_open.mnuÖffnen_Click(); });
    on(Menu::mnuMerken, [this] { m_kept.mnuMerken_Click(); });
    on(Menu::mnuGemerkteVerse, [this] { m_kept.mnuGemerkteVerse_Click(); });
    on(Menu::mnuStartdateiwählen, [this] { m_open.mnuStartdateiwählen_Click(); });
    on(Menu::mnuStartdateiEinAus, [this] { m_open.mnuStartdateiEinAus_Click(); });
    on(Menu::mnuEntpacken, [this] { m_supplement.mnuEntpacken_Click(); });
    using files::LaunchEntry;
    on(Menu::mnuDatei1, [this] { m_launching.launchBuch(LaunchEntry::Standardprogramm); });
    on(Menu::mnuKopienach, [this] { m_launching.launchBuch(LaunchEntry::Standardprogramm); });
    on(Menu::mnuDatei2, [this] { m_launching.launchBuch(LaunchEntry::Word); });
    on(Menu::mnuDatei3, [this] { m_launching.launchBuch(LaunchEntry::Wordpad); });
    on(Menu::mnuDatei4, [this] { m_launching.launchBuch(LaunchEntry::Notepad); });
    on(Menu::mnuDatei5, [this] { m_launching.launchBuch(LaunchEntry::Excel); });
    on(Menu::mnuBildbearbeiten, [this] { m_launching.Bildprogramm(); });
    on(Menu::mnuZwischenablage, [this] { m_launching.mnuZwischenablage_Click(); });
    on(Menu::mnuDateiOrdner, [this] { m_launching.mnuDateiOrdner_Click(); });
    on(Menu::mnuProgrammOrdner, [this] { m_launching.mnuDateiOrdner_Click(); });
    on(Menu::mnuHomepage, [this] { m_launching.mnuHomepage_Click(); });
    on(Menu::mnuKatechismus, [this] { m_launching.mnuKatechismus_Click(); });
    // The mail's subject tells the user to paste the verse: it goes to the clipboard first.
    on(Menu::mnuEMail, [this] {
        // The copy runs before the mail is launched, inside the same queued command.
        m_helpAndCopy.mnuKopieren_Click();
        m_launching.mnuEMail_Click();
    });
    on(Menu::mnuDrucken, [this] { m_launching.mnuDrucken_Click(); });
    // The music reports its changes by asking the menus to set every check mark again.
    m_music.setMenüchecken([this] { m_menus.Menüchecken(); });
    on(Menu::mnuMusikEinAus, [this] { m_music.mnuMusikEinAus_Click(); });
    on(Menu::mnuMusikDatei, [this] { m_music.mnuMusikDatei_Click(); });
    on(Menu::mnuInfo, [this] { mnuInfo_Click(); });
    on(Menu::mnuStandardeinstellungen, [this] { m_settings.mnuStandardeinstellungen_Click(); });
    on(Menu::mnuFensterposition, [this] { m_settings.mnuFensterposition_Click(); });
    on(Menu::mnuSymbolDesktop, [this] {
        // Each shortcut toggle is followed by Symbolchecken, so the menu mark matches the new
        // state of the shortcut.
        m_shortcuts.SymbolDesktopumschalten();
        m_shortcuts.Symbolchecken();
    });
    on(Menu::mnuSymbolAutostart, [this] {
        m_shortcuts.SymbolAutostartumschalten();
        m_shortcuts.Symbolchecken();
    });

    FrmTipHandlers handlers;
    // An entry without a handler is ignored. Only menu and control clicks go through the queue;
    // the checkbox, hover, keys, mouse and closing callbacks below run at once.
    handlers.menu = [this](Menu entry) {
        const auto it = m_menuClicks.find(entry);
        if (it != m_menuClicks.end()) m_commands.run(it->second);
    };
    handlers.control = [this](Control control) {
        const auto it = m_controlClicks.find(control);
        if (it != m_controlClicks.end()) m_commands.run(it->second);
    };
    handlers.checkSet = [this] { m_reading.chkLoadTipsAtStartup_Click(); };
    handlers.hover = [this](Control control) { onHover(control); };
    handlers.keyUp = [this](int code, int shift) {
        // Code 27 is Esc. The key still reaches m_keys after the reading aloud has stopped.
        if (code == 27) m_hearing.stop(); // Esc also ends reading aloud
        m_keys.keyUp(code, shift);
    };
    handlers.mouseMove = [this] { m_imageButtons.Nullschalter(); };
    // The returned bool tells the window whether it may close now.
    handlers.closing = [this] { return onClosing(); };
    window.setHandlers(std::move(handlers));
}

void Program::onHover(Control control) {
    // The window, the text and both music pictures reset the image buttons. The four A images show
    // their hover state. Any other control is ignored.
    switch (control) {
    case Control::frmTip:
    case Control::Text1:
    case Control::Picture2:
    case Control::Picture2A:
        m_imageButtons.Nullschalter();
        break;
    case Control::cmdOKA:
    case Control::cmdNextTipA:
    case Control::CommandVorA:
    case Control::CommandZurückA:
        m_imageButtons.restHover(control);
        break;
    default:
        break;
    }
}

bool Program::onClosing() {
    // A read is running, so this close is refused. SearchFlag 0 tells the read to stop, and the
    // deferred close tries again afterwards.
    if (m_commands.readRunning()) {
        // Let the read stop first; the window closes as soon as it has.
        m_state.SearchFlag = 0;
        m_commands.defer([this] { m_window->close(); });
        return false;
    }
    // This is reached only when no read runs. unload guards itself, so a second close does not
    // save the file twice.
    m_startUp.unload();
    m_hearing.stop();
    return true;
}
