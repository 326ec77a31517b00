#pragma once
// The recent-files menu, rebuilt from the store.
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"

class RecentFiles {
  public:
    RecentFiles(Session& state, Options& options, IFrmTipView& view);

    void RecentDateien();

  private:
    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
};
