// Check marks of the desktop and autostart entries from the presence of their files.
#include "app/FrmTip.h"
#include "platform/FileServices.h"

void FrmTip::Symbolchecken() {
    const QString file = QStringLiteral("Tavelin.desktop");
    setMenuChecked(Menu::mnuSymbolDesktop,
                   Files::fileExists(Files::join(m_services.paths.desktopFolder, file)));
    setMenuChecked(Menu::mnuSymbolAutostart,
                   Files::fileExists(Files::join(m_services.paths.autostartFolder, file)));
}
