/*
 * Locates an installed executable's shipped files, plugins and icon, copies missing shipped files
 * into a per-user program folder, and picks the shortcut icon. installedLayout decides from a
 * single marker file in the share folder beside the executable. shortcutIconPath builds on it, and
 * seedProgramFolder is handed the shipped folder that installedLayout found. Seeding only ever
 * adds files, each written as a hidden .part copy that is then renamed into place.
 */
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::optional<InstalledLayout> installedLayout(const QString& executableFolder) {
    // These three folders are the ones cmake/Packaging.cmake installs to.
    const QDir prefix(QDir::cleanPath(executableFolder + QStringLiteral("/..")));
    const QString shipped = prefix.filePath(QStringLiteral("share/tavelin"));
    if (!QFileInfo(QDir(shipped).filePath(QLatin1String(InstalledMarkerName))).isFile())
        return std::nullopt;
    return InstalledLayout{shipped, prefix.filePath(QStringLiteral("lib/tavelin")),
                           prefix.filePath(QStringLiteral(
                               "share/icons/hicolor/scalable/apps/de.tavelin.Tavelin.svg"))};
}

SeedResult seedProgramFolder(const QString& shippedFolder, const QString& programFolder) {
    SeedResult result;
    QDir target(programFolder);
    if (!target.exists() && !QDir().mkpath(programFolder)) {
        result.failed << programFolder;
        return result;
    }
    const QFileInfoList shipped =
        QDir(shippedFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& source : shipped) {
        const QString name = source.fileName();
        if (name == QLatin1String(InstalledMarkerName)) continue;
        const QString destination = target.filePath(name);
        // A link the user put there counts as theirs, even when it leads nowhere.
        const QFileInfo present(destination);
        // exists() follows a link and is false for a dangling one, so the separate isSymLink test
        // is what keeps such a link.
        if (present.exists() || present.isSymLink()) continue;
        const QString partial =
            target.filePath(QStringLiteral(".") + name + QStringLiteral(".part"));
        // A .part left over from an interrupted start is removed first, because QFile::copy does
        // not overwrite an existing file.
        QFile::remove(partial);
        bool ok = QFile::copy(source.filePath(), partial);
        if (ok) {
            QFile copy(partial);
            ok = copy.setPermissions(copy.permissions() | QFileDevice::ReadOwner |
                                     QFileDevice::WriteOwner) &&
                 // rename refuses an existing destination: a file that appeared
                 // meanwhile stays as it is.
                 copy.rename(destination);
        }
        if (ok) {
            result.copied << name;
        } else {
            QFile::remove(partial);
            result.failed << name;
        }
    }
    return result;
}

QString shortcutIconPath(const QString& executablePath, const QString& programFolder) {
    if (const auto installed = installedLayout(QFileInfo(executablePath).absolutePath()))
        return installed->iconPath;
    return programFolder + QStringLiteral("/Tavelin.svg");
}
