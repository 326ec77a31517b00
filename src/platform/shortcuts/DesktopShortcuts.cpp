// Shortcut files on the disk; see DesktopShortcuts.h.
#include "platform/shortcuts/DesktopShortcuts.h"
#include "text/desktop/UserDirs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// An empty or relative XDG_CONFIG_HOME falls back to the home's .config: "" or "cfg" gives home +
// "/.config", while "/x/y/" is cleaned to "/x/y". An unreadable user-dirs.dirs leaves the text
// empty for xdgDesktopFolder.
ShortcutFolders shortcutFolders(const QString& home, const QString& xdgConfigHome) {
    const QString config = QDir::isAbsolutePath(xdgConfigHome) ? QDir::cleanPath(xdgConfigHome)
                                                               : home + QStringLiteral("/.config");
    QString userDirs;
    QFile file(config + QStringLiteral("/user-dirs.dirs"));
    if (file.open(QIODevice::ReadOnly)) userDirs = QString::fromUtf8(file.readAll());
    return {xdgDesktopFolder(userDirs, home), config + QStringLiteral("/autostart")};
}

ShortcutFolders currentShortcutFolders() {
    return shortcutFolders(QDir::homePath(), qEnvironmentVariable("XDG_CONFIG_HOME"));
}

DesktopShortcuts::DesktopShortcuts(ShortcutFolders folders, ShortcutTarget target)
    : m_folders(std::move(folders)), m_target(std::move(target)) {}

// For example the autostart folder "/h/.config/autostart" gives
// "/h/.config/autostart/Tavelin.desktop".
QString DesktopShortcuts::filePath(ShortcutPlace place) const {
    const QString& folder =
        place == ShortcutPlace::Desktop ? m_folders.desktop : m_folders.autostart;
    return folder + u'/' + QLatin1String(kFileName);
}

bool DesktopShortcuts::exists(ShortcutPlace place) const {
    return QFileInfo(filePath(place)).isFile();
}

bool DesktopShortcuts::create(ShortcutPlace place) {
    const QString path = filePath(place);
    // Only the autostart folder is made; a missing desktop folder makes the open below fail.
    if (place == ShortcutPlace::Autostart && !QDir().mkpath(m_folders.autostart)) return false;
    // Written whole or not at all: a half-written autostart entry could keep a
    // session from starting the program without anyone noticing.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A start from the autostart folder says so, and may then greet without the window.
    const QStringList arguments = place == ShortcutPlace::Autostart
                                      ? QStringList{QStringLiteral("--autostart")}
                                      : QStringList{};
    // A short write is not checked here; commit() reports write errors and keeps the old file when
    // it fails.
    file.write(desktopEntryText(m_target, arguments).toUtf8());
    if (!file.commit()) return false;
    // Autostart gets rw-r--r--, desktop rwxr-xr-x; a failure to set them does not change the
    // result.
    QFile::Permissions mode =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (place == ShortcutPlace::Desktop)
        mode |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(path, mode);
    return true;
}

// False both when the file is absent and when it cannot be deleted.
bool DesktopShortcuts::remove(ShortcutPlace place) {
    return QFile::remove(filePath(place));
}
