#pragma once
// The random draw (Zufallsvers), the steps forward and back, and the automatic
// advance of the timer Timer1.
#include <functional>

#include "app/CommandQueue.h"
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"

class Navigation {
  public:
    Navigation(Session& state, Options& options, IFrmTipView& view, IClock& clock, IRandom& random,
               const CommandQueue& commands, ITimer& timer1, std::function<void()> readAgain,
               std::function<void()> showAgain);

    void Zufallsvers();
    void cmdNextTip_Click();
    void CommandVor_Click();
    void CommandZurück_Click();
    void timerTick();

  private:
    void stepVerse(int delta);

    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    IClock& m_clock;
    IRandom& m_random;
    const CommandQueue& m_commands;
    ITimer& m_timer1;
    // The file read again (einlesen), the current verse shown again (DisplayCurrentTip).
    std::function<void()> m_readAgain;
    std::function<void()> m_showAgain;
};
