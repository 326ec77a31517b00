#pragma once
// Reading aloud: "Vorlesen" reads the verse shown, "Jeden Vers vorlesen" every new verse
// (the first one at the start too). A new verse, Esc and closing the window stop the
// reading. Without a speech engine both entries are disabled and say what to install.
#include "app/CommandQueue.h"
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/speech/Speech.h"

class Hearing {
  public:
    Hearing(Session& state, Options& options, IFrmTipView& view, ISpeech& speech,
            CommandQueue& commands);

    // Whether an engine is there: the entries enabled, or disabled with what to install.
    void probe();
    void mnuVorlesen_Click();
    // A new verse is about to be shown: what is read stops, and with "Jeden Vers
    // vorlesen" the new verse is read once the command that shows it has finished.
    void verseChanged();
    void stop();

    // The text the engine is given for the verse on screen.
    QString spokenText() const;

  private:
    void say();
    void onState(SpeechState state);
    void disable();

    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    ISpeech& m_speech;
    CommandQueue& m_commands;
    bool m_pending = false; // a new verse waits to be read
    bool m_disabled = false;
};
