#pragma once
// Load, activation and unload of the main window, and the QuickTipp switch.
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"

class MenuState;
class Music;
class Navigation;
class Reading;
class RecentFiles;
class Shortcuts;

class StartUp {
  public:
    StartUp(Session& state, Options& options, IFrmTipView& view, IClock& clock, IWindowFrame& frame,
            IMusicService& player, IScreen& screen, Reading& reading, Navigation& navigation,
            MenuState& menus, Music& music, Shortcuts& shortcuts, RecentFiles& recent);

    void load();     // restores position, caption, shortcut marks, recent list
    void activate(); // the start sequence, on first show and on return from Info
    void unload();   // stops the music, remembers the current file
    void mnuQuickTipp_Click();

  private:
    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    IClock& m_clock;
    IWindowFrame& m_frame;
    IMusicService& m_player;
    IScreen& m_screen;
    Reading& m_reading;
    Navigation& m_navigation;
    MenuState& m_menus;
    Music& m_music;
    Shortcuts& m_shortcuts;
    RecentFiles& m_recent;
    bool m_unloaded = false;
};
