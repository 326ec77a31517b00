#pragma once
// Where the program folder is. Run from the build tree it is the executable's folder,
// as always. An installed Tavelin must not write beside its executable (the folder
// belongs to the system), so it keeps a program folder per user and fills it at every
// start from the files it ships.
#include <QString>
#include <QStringList>
#include <optional>

// What an installed Tavelin finds relative to its executable (PREFIX/bin/tavelin).
struct InstalledLayout {
    QString shippedFolder; // PREFIX/share/tavelin: verse files, help, stationery, music
    QString pluginFolder;  // PREFIX/lib/tavelin: the program's plugins
    QString iconPath;      // the program's icon in the hicolor theme
};

// The name of the file that the install rules put into the shipped folder, and
// nothing else does.
inline constexpr char InstalledMarkerName[] = "tavelin-installed";

// The layout when the executable in executableFolder is an installed one, that is
// when ../share/tavelin beside it holds the marker; nullopt in the build tree.
//
// Why a marker rather than "is the executable's folder writable": root may write
// everywhere, a build tree may sit on a read-only mount, and a user may unpack the
// package into their home; only the install rules know that they installed.
std::optional<InstalledLayout> installedLayout(const QString& executableFolder);

struct SeedResult {
    QStringList copied; // names copied this time
    QStringList failed; // names that could not be copied
};

// Copies every file of shippedFolder that programFolder lacks (the marker excepted),
// creating programFolder when needed. A file that is there already is never touched,
// whatever it holds: the user may have changed it or put their own in its place. A
// copy is written under a temporary name and renamed, so an interrupted start leaves
// no half file that would count as present the next time, and it is made writable
// for its owner even when the shipped file is read-only.
SeedResult seedProgramFolder(const QString& shippedFolder, const QString& programFolder);

// The icon file for the shortcut files the program writes: the installed theme icon
// for an installed executable, else the copy the build puts into the program folder.
QString shortcutIconPath(const QString& executablePath, const QString& programFolder);
