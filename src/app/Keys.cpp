/*
 * Turns released key codes and shift states into the same clicks that the window's buttons and
 * menu entries receive, while Escape instead cancels a running read and stops the timer.
 */
#include "app/Keys.h"

void Keys::keyUp(int code, int shift) {
    if (code == 27) {
        // Cancels a running read and stops the automatic advance, nothing else.
        m_state.SearchFlag = 0;
        m_timer1.setEnabled(false);
        return;
    }
    if (code == 37 || code == 40) m_view.click(Menu::mnuTextgrößer);
    if (code == 39 || code == 38) m_view.click(Menu::mnuTextkleiner);

    // Code 78 is N, and only Alt alone (shift 4) counts, so Ctrl+Alt+N gives shift 6 and does
    // nothing.
    if (code == 78 && shift == 4)
        m_view.click(Control::cmdNextTip);
    else if (code == 100 || code == 104)
        m_view.click(Control::CommandZurück);
    else if (code == 102 || code == 98)
        m_view.click(Control::CommandVor);
    else if (code == 109)
        m_view.click(Menu::mnuTextkleiner);
    else if (code == 107)
        m_view.click(Menu::mnuTextgrößer);
    else if (code == 32 || code == 19 || code == 13)
        m_view.click(Control::cmdNextTip);
}
