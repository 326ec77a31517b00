#pragma once
// The stored options as a whole: the listing of every option with the offer to
// delete them all, and the window position saved or forgotten for the next start.
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"

class Reading;

class Settings {
  public:
    Settings(Session& state, Options& options, IFrmTipView& view, IDialogs& dialogs,
             IWindowFrame& frame, IScreen& screen, Reading& reading);

    // Panel 1 after a save where the desktop gives programs no window position.
    static const QString NurGrößeGespeichert;

    void mnuStandardeinstellungen_Click();
    void mnuFensterposition_Click();

  private:
    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    IDialogs& m_dialogs;
    IWindowFrame& m_frame;
    IScreen& m_screen;
    Reading& m_reading;
};
