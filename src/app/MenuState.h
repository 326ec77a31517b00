#pragma once
// Menu state and the designs: Menüchecken derives every check mark, the music image,
// the reading mode, the timer, status panel 1 and the design from the settings; the
// option entries write their setting and derive it all again. The dark design is shown
// when chosen, or while it follows a desktop that prefers dark.
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"

class VerseDisplay;
class Music;

class MenuState {
  public:
    MenuState(Session& state, Options& options, IFrmTipView& view, const Paths& paths,
              IProgramLauncher& launcher, IMusicService& player, ITimer& timer1, Music& music,
              VerseDisplay& display, IDesktopAppearance& appearance);

    void Menüchecken();
    void mnuGelb_Click();
    void mnuGrau_Click();
    void mnuDunkel_Click();
    void mnuDesignWieDesktop_Click();
    // The desktop's colour preference may have changed: the design only, derived again.
    void desktopChanged();
    // At load, before the window is first painted: the dark design, when it is to be
    // shown, so that a dark desktop never sees the yellow start flash up. The light
    // designs wait for Menüchecken, as they always did.
    void darkDesignAtLoad();
    // An option entry: a click on the marked entry writes "0", on another its value.
    void toggleOption(Menu entry, const NumberSetting& setting, const QString& value);

  private:
    // The design steps of Menüchecken; `failed` tells whether an earlier step failed.
    void applyDesign(bool failed);
    bool darkShown(); // whether the settings and the desktop ask for the dark design

    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    const Paths& m_paths;
    IProgramLauncher& m_launcher;
    IMusicService& m_player;
    ITimer& m_timer1;
    Music& m_music;
    VerseDisplay& m_display;
    IDesktopAppearance& m_appearance;
};
