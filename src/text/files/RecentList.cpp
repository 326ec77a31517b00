// The recent-files list rules; see RecentList.h.
#include "text/files/RecentList.h"

namespace files {

namespace {
// The value read for a missing key. Because the rebuild compares file names, a stored path whose
// last component is "1" also ends the list.
const QString MissingInRebuild = QStringLiteral("1");
}

QString recentKey(int slot) {
    return QStringLiteral("Recent") + QString::number(slot);
}

QString recentFileName(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

RecentMenu RecentDateien(const RecentSection& section) {
    RecentMenu menu;
    int k = 1;
    for (; k <= RecentSlots; ++k) {
        // A missing key gives "1", and its last component is "1" as well.
        const QString name = recentFileName(section.value(recentKey(k), MissingInRebuild));
        if (name == MissingInRebuild) break;
        menu.captions << name;
    }
    // With all nine slots filled the loop ends with k = 10, giving 9. A gap in slot 1 gives 0,
    // which disables clearing.
    menu.recentzahl = k - 1;
    menu.clearEnabled = menu.recentzahl != 0;
    return menu;
}

void Runterrücken(RecentSection& section) {
    QStringList values;
    for (int k = 1; k <= RecentSlots; ++k)
        values << section.value(recentKey(k), MissingInRebuild);
    for (int k = 1; k <= RecentSlots; ++k)
        section.insert(recentKey(k - 1), values.at(k - 1));
}

RecentMenu addRecent(RecentSection& section, int recentzahl, const QString& path) {
    ++recentzahl;
    // With nine entries, 9 becomes 10 and is capped at 9. The shift moves slot 1 into "Recent0",
    // out of the listed range, and the new path overwrites "Recent9".
    if (recentzahl > RecentSlots) {
        recentzahl = RecentSlots;
        Runterrücken(section);
    }
    section.insert(recentKey(recentzahl), path);
    return RecentDateien(section);
}

QString recentEntry(const RecentSection& section, int recentindex) {
    return section.value(recentKey(recentindex), QStringLiteral("Nicht gefunden."));
}

QString recentListing(const RecentSection& section) {
    QString listing;
    for (int k = 1; k <= RecentSlots; ++k)
        listing += QString::number(k) + QLatin1Char(' ') + section.value(recentKey(k)) +
                   QStringLiteral("\r\n");
    return listing;
}

QString recentClearQuestion(const RecentSection& section) {
    return QStringLiteral("Die Merk-Liste mit den bisher geöffneten Dateien löschen? (Die "
                          "Dateien bleiben unberührt)\r\n\r\n") +
           recentListing(section);
}

QString recentClearTitle(const QString& productName) {
    return productName + QStringLiteral(" - Merkliste");
}

} // namespace files
