#pragma once
// The stationery of the HTML window: which page frames the verse (Hintergrund), the
// list of the program folder's stationery pages (Wechselseiteneinlesen) and the
// commands that choose a page, return to the verse file's own look or switch the
// automatic change.
#include <functional>

#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"

class MenuState;

class Stationery {
  public:
    Stationery(Session& state, Options& options, IFrmTipView& view, const Paths& paths,
               IDialogs& dialogs, IRandom& random, MenuState& menus,
               std::function<void()> showAgain);

    void Hintergrund();
    void Wechselseiteneinlesen();

    void mnuHTMHintergrund_Click();
    void mnuHTMHintergrundStandard_Click();
    void mnuBriefpapierwechselautom_Click();

  private:
    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    const Paths& m_paths;
    IDialogs& m_dialogs;
    IRandom& m_random;
    MenuState& m_menus;
    std::function<void()> m_showAgain; // the current verse shown again (DisplayCurrentTip)
};
