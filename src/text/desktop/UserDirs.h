#pragma once
// The user's desktop folder as the XDG user-dirs file names it, so that a German
// "Schreibtisch" (or any other name the desktop chose) is found.
#include <QString>

// The folder of XDG_DESKTOP_DIR in the text of user-dirs.dirs, read as the desktops
// read it: "$HOME/..." or an absolute path in double quotes, backslash escapes,
// the last valid line wins. Without one, the folder "Desktop" in the home folder.
QString xdgDesktopFolder(const QString& userDirsText, const QString& home);
