#pragma once
// The open dialog's commands: "&Öffnen..." (any verse file, an archive to unpack, each
// added to the recent-files list), choosing the start file and switching it on and off.
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"

class Reading;
class RecentFiles;
class Supplement;
class MenuState;

class OpenCommands {
  public:
    OpenCommands(Session& state, Options& options, IFrmTipView& view, const Paths& paths,
                 IDialogs& dialogs, Reading& reading, RecentFiles& recent, Supplement& supplement,
                 MenuState& menus);

    void mnuÖffnen_Click();
    void mnuStartdateiwählen_Click();
    void mnuStartdateiEinAus_Click();
    // A verse file the program chose itself (the kept verses), opened as the dialog
    // opens a chosen one; it joins the recent-files list once.
    void openOwnVerseFile(const QString& path);

  private:
    // Buch and the "Datei" setting of its kind, for the three verse kinds only.
    void takeVerseFile(const QString& path);

    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    const Paths& m_paths;
    IDialogs& m_dialogs;
    Reading& m_reading;
    RecentFiles& m_recent;
    Supplement& m_supplement;
    MenuState& m_menus;
};
