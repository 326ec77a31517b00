#pragma once
// The desktop and autostart entries of the program: a Tavelin.desktop file on the
// user's desktop and in the autostart folder, each shown by its entry's check mark.
#include "app/FrmTipView.h"
#include "platform/Services.h"

class Shortcuts {
  public:
    Shortcuts(IFrmTipView& view, IShortcuts& shortcuts);

    // Check marks of the two entries from the presence of their files.
    void Symbolchecken();
    // A click on the entry: its check mark, not a new look at the folder, decides
    // whether the file goes or comes; then the marks follow the files again.
    void SymbolDesktopumschalten();
    void SymbolAutostartumschalten();

  private:
    void umschalten(Menu entry, ShortcutPlace place);

    IFrmTipView& m_view;
    IShortcuts& m_shortcuts;
};
