// Reading XDG_DESKTOP_DIR from user-dirs.dirs; see UserDirs.h.
#include "text/desktop/UserDirs.h"
#include <QStringList>
#include <optional>

namespace {

std::optional<QString> parseLine(QStringView line, const QString& home) {
    static const QString key = QStringLiteral("XDG_DESKTOP_DIR");
    line = line.trimmed();
    // Only the prefix is matched here; a longer key such as XDG_DESKTOP_DIRX then fails the "="
    // test below.
    if (!line.startsWith(key)) return std::nullopt;
    line = line.mid(key.size()).trimmed();
    if (!line.startsWith(u'=')) return std::nullopt;
    line = line.mid(1).trimmed();
    if (!line.startsWith(u'"')) return std::nullopt;
    line = line.mid(1);
    bool relative = false;
    if (line.startsWith(u"$HOME")) {
        line = line.mid(5);
        if (line.startsWith(u'/'))
            line = line.mid(1);
        else if (!line.startsWith(u'"'))
            return std::nullopt; // "$HOMEfoo" names no folder
        relative = true;
    } else if (!line.startsWith(u'/')) {
        return std::nullopt;
    }
    QString value;
    qsizetype i = 0;
    for (; i < line.size() && line[i] != u'"'; ++i) {
        // A backslash takes the next character literally, so \" does not end the value.
        if (line[i] == u'\\' && i + 1 < line.size()) ++i;
        value += line[i];
    }
    if (i == line.size()) return std::nullopt; // no closing quote
    // A bare "$HOME" gives the home folder itself; "$HOME/Schreibtisch" gives home plus
    // "/Schreibtisch".
    if (relative) value = value.isEmpty() ? home : home + u'/' + value;
    // One trailing slash is dropped, but a lone "/" stays as it is.
    if (value.size() > 1 && value.endsWith(u'/')) value.chop(1);
    return value;
}

} // namespace

QString xdgDesktopFolder(const QString& userDirsText, const QString& home) {
    std::optional<QString> found;
    for (const QString& line : userDirsText.split(u'\n')) {
        // Every valid line replaces the one found before, so the last valid line wins.
        if (auto value = parseLine(line, home)) found = value;
    }
    return found ? *found : home + QStringLiteral("/Desktop");
}
