#pragma once
// Key codes and shift states as the window's key table counts them.
#include <Qt>

#include "app/FrmTipView.h"
#include "app/Session.h"
#include "platform/Services.h"

class QKeyEvent;

int vbKeyCode(const QKeyEvent* event);             // 0 for keys the table has no code for
int vbShiftState(Qt::KeyboardModifiers modifiers); // 1 Shift, 2 Ctrl, 4 Alt, added

// The window's key table, run when a key is released.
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
