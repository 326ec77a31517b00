#pragma once
// The recent-files list ("Merk-Liste"): the menu rebuilt from the store, the adding
// rule with its shift, opening a listed file and clearing the list.
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"
#include "text/files/RecentList.h"

class Reading;

class RecentFiles {
  public:
    RecentFiles(Session& state, Options& options, IFrmTipView& view, IDialogs& dialogs,
                Reading& reading);

    void RecentDateien();
    // The adding rule for a path chosen in the open dialog.
    void addRecent(const QString& path);
    // Whether one of the nine slots holds this path.
    bool isListed(const QString& path) const;
    void Runterrücken();
    void Recentindexlesen();
    // A click on mnuRecent1 … mnuRecent9.
    void mnuRecent_Click(int k);
    void mnuRecentListelöschen_Click();

  private:
    files::RecentSection readSection() const;
    void writeChanged(const files::RecentSection& before, const files::RecentSection& after);
    void showMenu(const files::RecentMenu& menu);

    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    IDialogs& m_dialogs;
    Reading& m_reading;
};
