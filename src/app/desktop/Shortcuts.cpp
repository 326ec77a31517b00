// Check marks of the desktop and autostart entries from the presence of their files,
// and the switching of the files.
#include "app/desktop/Shortcuts.h"

Shortcuts::Shortcuts(IFrmTipView& view, IShortcuts& shortcuts)
    : m_view(view), m_shortcuts(shortcuts) {}

void Shortcuts::Symbolchecken() {
    IShortcuts& files = m_shortcuts;
    m_view.setMenuChecked(Menu::mnuSymbolDesktop, files.exists(ShortcutPlace::Desktop));
    m_view.setMenuChecked(Menu::mnuSymbolAutostart, files.exists(ShortcutPlace::Autostart));
}

void Shortcuts::umschalten(Menu entry, ShortcutPlace place) {
    // A file deleted by hand still has its mark: this click removes the mark only
    // (deleting the missing file fails silently), and the next one makes it anew.
    if (m_view.menuChecked(entry))
        m_shortcuts.remove(place);
    else
        m_shortcuts.create(place);
    Symbolchecken();
}

void Shortcuts::SymbolDesktopumschalten() {
    umschalten(Menu::mnuSymbolDesktop, ShortcutPlace::Desktop);
}

void Shortcuts::SymbolAutostartumschalten() {
    umschalten(Menu::mnuSymbolAutostart, ShortcutPlace::Autostart);
}
