#pragma once
// The random draw (Zufallsvers), the steps forward and back, and the automatic
// advance of the timer Timer1.
#include "app/CommandQueue.h"
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/navigation/VerseChoice.h"
#include "platform/RoundStore.h"
#include "platform/Services.h"
#include <vector>

class VerseDisplay;
class Reading;

class Navigation {
  public:
    Navigation(Session& state, Options& options, IFrmTipView& view, const Services& services,
               const CommandQueue& commands, ITimer& timer1, Reading& reading,
               VerseDisplay& display);

    void Zufallsvers();
    void cmdNextTip_Click();
    void CommandVor_Click();
    void CommandZurück_Click();
    void timerTick();

    // The choice of the verse a draw shows when "Jeder Vers einmal" or "Vers des Tages"
    // is on (among `count` verses of the current file, from 0); empty when both are off,
    // and a draw is random as always.
    std::function<quint64(quint64 count)> chooser();

  private:
    void stepVerse(int delta);
    // The entries of the verse list that are verses of the file's index, as positions
    // from 0: a text file's lines that hold more than blanks, every other entry.
    const std::vector<qint32>& versePositions();

    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    const Services& m_services;
    const CommandQueue& m_commands;
    ITimer& m_timer1;
    Reading& m_reading;
    VerseDisplay& m_display;
    RoundStore m_rounds;
    std::vector<qint32> m_positions;
    QString m_positionsOf;
    qsizetype m_positionsCount = -1;
};
