#pragma once
// Handing the current file, the picture, a folder, an address or a mail to another
// program of the desktop, and printing the window. Every program is started with an
// argument list, never through a shell; the first candidate of the launch table that
// starts wins, and when none does panel 1 says so.
#include "app/FrmTipView.h"
#include "app/Session.h"
#include "platform/Services.h"
#include "text/files/LaunchTable.h"

class Launching {
  public:
    Launching(Session& state, IFrmTipView& view, const Paths& paths, IProgramLauncher& launcher,
              IPrintDialog& printDialog);

    // mnuDatei1 … mnuDatei5 and mnuKopienach: the current file in a program.
    void launchBuch(files::LaunchEntry entry);
    void Bildprogramm();
    void mnuZwischenablage_Click();
    // mnuDateiOrdner and mnuProgrammOrdner: both open the current file's folder.
    void mnuDateiOrdner_Click();
    void mnuHomepage_Click();
    void mnuKatechismus_Click();
    void mnuEMail_Click();
    void mnuDrucken_Click();

    static QString homepageAddress();

  private:
    void launch(files::LaunchEntry entry, const QString& target = QString());

    Session& m_state;
    IFrmTipView& m_view;
    const Paths& m_paths;
    IProgramLauncher& m_launcher;
    IPrintDialog& m_printDialog;
};
