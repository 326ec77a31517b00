#pragma once
// The program's two shortcut files, one in the user's desktop folder and one in the
// autostart folder (which makes every login start Tavelin). The program uses the
// file-based implementation (DesktopShortcuts.h); the automation driver can put a
// scripted one in its place.
#include <QString>

enum class ShortcutPlace { Desktop, Autostart };

class IShortcuts {
  public:
    virtual ~IShortcuts() = default;
    // Where the shortcut file of that place lives (whether or not it exists).
    virtual QString filePath(ShortcutPlace place) const = 0;
    virtual bool exists(ShortcutPlace place) const = 0;
    // Writes the file, replacing an old one; false when the folder cannot be
    // written, and then no file is left behind.
    virtual bool create(ShortcutPlace place) = 0;
    // Deletes the file; false when there was none or it could not be deleted.
    virtual bool remove(ShortcutPlace place) = 0;
};
