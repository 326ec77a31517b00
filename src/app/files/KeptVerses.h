#pragma once
// "Vers merken" and "Gemerkte Verse": the verse on screen added to the user's file of
// kept verses in the program folder (one file per kind of verse file), and that file
// opened like any verse file.
//
// A kept file is never written in place: the new file is written beside it under a
// temporary name and renamed over it, so a full disk or a crash leaves the old one.
// A file or folder without its owner's write permission counts as read-only, for root
// too: the mark is the user's word that the file is not to change.
#include <QString>

#include "app/FrmTipView.h"
#include "app/Session.h"
#include "platform/Services.h"

class OpenCommands;

class KeptVerses {
  public:
    KeptVerses(Session& state, IFrmTipView& view, const Paths& paths, OpenCommands& open);

    void mnuMerken_Click();
    void mnuGemerkteVerse_Click();

  private:
    // What happened, for panel 1.
    QString keep();

    Session& m_state;
    IFrmTipView& m_view;
    const Paths& m_paths;
    OpenCommands& m_open;
};
