// Check marks of the desktop and autostart entries from the presence of their files.
#include "app/desktop/Shortcuts.h"
#include "platform/FileServices.h"

Shortcuts::Shortcuts(IFrmTipView& view, const Services& services)
    : m_view(view), m_services(services) {}

void Shortcuts::Symbolchecken() {
    const QString file = QStringLiteral("Tavelin.desktop");
    m_view.setMenuChecked(Menu::mnuSymbolDesktop,
                          Files::fileExists(Files::join(m_services.paths.desktopFolder, file)));
    m_view.setMenuChecked(Menu::mnuSymbolAutostart,
                          Files::fileExists(Files::join(m_services.paths.autostartFolder, file)));
}
