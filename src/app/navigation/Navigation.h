#pragma once
// The random draw (Zufallsvers), the steps forward and back, and the automatic
// advance of the timer Timer1.
#include "app/CommandQueue.h"
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"

class VerseDisplay;
class Reading;

class Navigation {
  public:
    Navigation(Session& state, Options& options, IFrmTipView& view, IClock& clock, IRandom& random,
               const CommandQueue& commands, ITimer& timer1, Reading& reading,
               VerseDisplay& display);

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
    Reading& m_reading;
    VerseDisplay& m_display;
};
