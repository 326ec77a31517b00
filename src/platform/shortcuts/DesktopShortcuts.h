#pragma once
// Shortcuts as Desktop Entry files named Tavelin.desktop: on the desktop with its
// executable bit (file managers start only such files), in the autostart folder
// without it. The autostart folder is made when missing, as a fresh home has none;
// a missing desktop folder is left missing, so no shortcut is made there.
#include "platform/shortcuts/Shortcuts.h"
#include "text/desktop/DesktopEntry.h"

struct ShortcutFolders {
    QString desktop;   // the user's desktop folder
    QString autostart; // $XDG_CONFIG_HOME/autostart
};

// The folders of the given home and XDG_CONFIG_HOME (empty or relative: ~/.config),
// the desktop one read from user-dirs.dirs in the configuration folder.
ShortcutFolders shortcutFolders(const QString& home, const QString& xdgConfigHome);
// The same for the running user, from $HOME and $XDG_CONFIG_HOME.
ShortcutFolders currentShortcutFolders();

class DesktopShortcuts : public IShortcuts {
  public:
    static constexpr const char* kFileName = "Tavelin.desktop";

    DesktopShortcuts(ShortcutFolders folders, ShortcutTarget target);

    QString filePath(ShortcutPlace place) const override;
    bool exists(ShortcutPlace place) const override;
    bool create(ShortcutPlace place) override;
    bool remove(ShortcutPlace place) override;

  private:
    ShortcutFolders m_folders;
    ShortcutTarget m_target;
};
