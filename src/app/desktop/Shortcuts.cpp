// Check marks of the desktop and autostart entries from the presence of their files,
// and the switching of the files.
#include "app/desktop/Shortcuts.h"

Shortcuts::Shortcuts(IFrmTipView& view, const Services& services)
    : m_view(view), m_services(services) {}

void Shortcuts::Symbolchecken() {
    IShortcuts& files = *m_services.shortcuts;
    m_view.setMenuChecked(Menu::mnuSymbolDesktop, files.exists(ShortcutPlace::Desktop));
    m_view.setMenuChecked(Menu::mnuSymbolAutostart, files.exists(ShortcutPlace::Autostart));
}

void Shortcuts::umschalten(Menu entry, ShortcutPlace place) {
    // A file deleted by hand still has its mark: this click removes the mark only
    // (deleting the missing file fails silently), and the next one makes it anew.
    if (m_view.menuChecked(entry))
        m_services.shortcuts->remove(place);
    else
        m_services.shortcuts->create(place);
    Symbolchecken();
}

void Shortcuts::SymbolDesktopumschalten() {
    umschalten(Menu::mnuSymbolDesktop, ShortcutPlace::Desktop);
}

void Shortcuts::SymbolAutostartumschalten() {
    umschalten(Menu::mnuSymbolAutostart, ShortcutPlace::Autostart);
}

void Shortcuts::SymbolDesktoperstellen() {
    m_services.shortcuts->create(ShortcutPlace::Desktop);
}

void Shortcuts::SymbolAutostarterstellen() {
    m_services.shortcuts->create(ShortcutPlace::Autostart);
}
