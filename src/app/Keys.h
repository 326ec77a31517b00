#pragma once
// The window's key table: what a released key does.
#include "app/FrmTipView.h"
#include "app/Session.h"
#include "platform/Services.h"

class Keys {
  public:
    Keys(Session& state, IFrmTipView& view, ITimer& timer1)
        : m_state(state), m_view(view), m_timer1(timer1) {}

    void keyUp(int keyCode, int shift);

  private:
    Session& m_state;
    IFrmTipView& m_view;
    ITimer& m_timer1;
};
