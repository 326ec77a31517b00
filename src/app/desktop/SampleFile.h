#pragma once
// The sample verse file: written into the program folder and shown.
#include "app/FrmTipView.h"
#include "app/Session.h"
#include "platform/Services.h"

class Reading;

class SampleFile {
  public:
    SampleFile(Session& state, IFrmTipView& view, const Paths& paths, IDialogs& dialogs,
               Reading& reading);

    // False when the sample file could not be written; an existing one is then kept.
    bool Beispieltexterstellen();
    void mnuBeispieltext_Click();

  private:
    Session& m_state;
    IFrmTipView& m_view;
    const Paths& m_paths;
    IDialogs& m_dialogs;
    Reading& m_reading;
};
