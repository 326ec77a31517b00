#pragma once
// The desktop and autostart entries of the program.
#include "app/FrmTipView.h"
#include "platform/Services.h"

class Shortcuts {
  public:
    Shortcuts(IFrmTipView& view, const Services& services);

    // Check marks of the two entries from the presence of their files.
    void Symbolchecken();

  private:
    IFrmTipView& m_view;
    const Services& m_services;
};
