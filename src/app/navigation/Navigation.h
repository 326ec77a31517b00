#pragma once
// The random draw (Zufallsvers), the steps forward and back, and the automatic
// advance of the timer Timer1.
#include <functional>

#include "app/CommandQueue.h"
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/navigation/VerseChoice.h"
#include "platform/RoundStore.h"
#include "platform/Services.h"
#include <vector>

class Navigation {
  public:
    Navigation(Session& state, Options& options, IFrmTipView& view, IClock& clock, IRandom& random,
               const CommandQueue& commands, ITimer& timer1, const QString& stateFolder,
               std::function<void()> readAgain, std::function<void()> showAgain);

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
    IClock& m_clock;
    IRandom& m_random;
    const CommandQueue& m_commands;
    ITimer& m_timer1;
    // The file read again (einlesen), the current verse shown again (DisplayCurrentTip).
    std::function<void()> m_readAgain;
    std::function<void()> m_showAgain;
    RoundStore m_rounds;
    std::vector<qint32> m_positions;
    QString m_positionsOf;
    qsizetype m_positionsCount = -1;
};
