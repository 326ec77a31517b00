#pragma once
// The program: the session, the options, the window frmTip as a view, and one
// subsystem per room, each given what it uses. The table of what each click does is
// here; every click goes through the command queue.
#include <functional>
#include <map>
#include <memory>

#include "app/CommandQueue.h"
#include "app/FrmTip.h"
#include "app/ImageButtons.h"
#include "app/Keys.h"
#include "app/MenuState.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/StartUp.h"
#include "app/desktop/Music.h"
#include "app/desktop/NotificationGreeting.h"
#include "app/desktop/RecentFiles.h"
#include "app/desktop/SampleFile.h"
#include "app/desktop/Shortcuts.h"
#include "app/dialogs/Info.h"
#include "app/dialogs/Settings.h"
#include "app/display/VerseDisplay.h"
#include "app/files/KeptVerses.h"
#include "app/files/Launching.h"
#include "app/files/OpenCommands.h"
#include "app/files/Supplement.h"
#include "app/hear/Hearing.h"
#include "app/html/HelpAndCopy.h"
#include "app/html/HtmlVersePage.h"
#include "app/html/Stationery.h"
#include "app/navigation/Navigation.h"
#include "app/search/Suche.h"
#include "app/share/VersePicture.h"
#include "app/verses/Reading.h"
#include "platform/Services.h"
#include <QPointer>

class SettingsStore;

class Program {
  public:
    Program(Services services, SettingsStore& store);
    ~Program();

    void start(); // load, show, first layout, activation
    // A start from the autostart shortcut: with "Mitteilung" on and a notification
    // server that offers actions, the verse greets as a notification and the window
    // waits unshown; otherwise as start().
    void startFromAutostart();
    // While the notification greets: the window opened on its verse (a second start
    // asks for the window). False when no notification waits.
    bool openFromNotification();
    void activate(); // the activation again, as on the return from the Info dialog

    FrmTip& window() { return *m_window; }
    const Session& session() const { return m_state; }
    Reading& reading() { return m_reading; }
    SampleFile& sampleFile() { return m_sample; }
    // The information dialog while it is open, else nullptr.
    Info* info() const;
    Suche& suche() { return m_suche; }

  private:
    std::function<void()> showAgain(); // the current verse shown again
    std::function<void()> showNew();   // a new verse shown
    void wireHandlers();
    void onHover(Control control);
    bool onClosing();
    void mnuInfo_Click();
    void holdTimer(); // while the greeting by notification keeps the window unshown

    Services m_services;
    Session m_state;
    Options m_options;
    CommandQueue m_commands;
    std::unique_ptr<ITimer> m_timer1;
    std::unique_ptr<FrmTip> m_window;

    // Built in this order, each after everything it is given; the display and the
    // navigation call forward (the HTML page, the reading) through callbacks, which run
    // only once the program is built.
    VerseDisplay m_display;
    Music m_music;
    MenuState m_menus;
    Stationery m_stationery;
    HtmlVersePage m_htmlPage;
    Navigation m_navigation;
    Reading m_reading;
    RecentFiles m_recent;
    Shortcuts m_shortcuts;
    SampleFile m_sample;
    ImageButtons m_imageButtons;
    Keys m_keys;
    StartUp m_startUp;
    HelpAndCopy m_helpAndCopy;
    Supplement m_supplement;
    OpenCommands m_open;
    KeptVerses m_kept;
    Launching m_launching;
    Settings m_settings;
    VersePicture m_versePicture;
    Hearing m_hearing;
    NotificationGreeting m_greeting;
    Suche m_suche;
    QPointer<Info> m_info;

    std::map<Menu, std::function<void()>> m_menuClicks;
    std::map<Control, std::function<void()>> m_controlClicks;
};
