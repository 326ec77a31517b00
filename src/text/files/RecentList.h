#pragma once
// The "Merk-Liste": up to nine recently opened files kept in the settings section
// "Merk_Liste" under "Recent1" … "Recent9" (slot 1 the oldest). These functions work on
// a copy of that section, so the subsystem reads the section, calls them and writes the
// changed keys back; the menu follows the rebuild result.
#include <QMap>
#include <QString>
#include <QStringList>

namespace files {

// Key → value of the section; a key that is not stored is absent from the map.
using RecentSection = QMap<QString, QString>;

inline constexpr int RecentSlots = 9;

QString recentKey(int slot);                 // "Recent" followed by the slot number
QString recentFileName(const QString& path); // the last path component

struct RecentMenu {
    QStringList captions;      // captions of mnuRecent1 … mnuRecent<n>, file names only
    int recentzahl = 0;        // n: the filled slots before the first empty one
    bool clearEnabled = false; // whether "Merk-Liste..." can be chosen
};

// The rebuild: stops at the first missing key or a value whose file name is "1".
// Entries beyond the captions are left as they are in the menu (never hidden here).
RecentMenu RecentDateien(const RecentSection& section);

// The shift: "Recent0" … "Recent8" receive the former slots 1 … 9 ("1" for a missing
// key); "Recent9" keeps its value until the adding rule overwrites it.
void Runterrücken(RecentSection& section);

// The adding rule for one path from the open dialog. recentzahl is the count of the last
// rebuild; returns the menu rebuilt afterwards (whose recentzahl is the new count).
RecentMenu addRecent(RecentSection& section, int recentzahl, const QString& path);

// The file stored in a slot, "Nicht gefunden." when its key is missing.
QString recentEntry(const RecentSection& section, int recentindex);

// The listing before clearing: nine lines "k value" ended by CR LF, missing keys empty.
QString recentListing(const RecentSection& section);
// The whole question text and the title of the clearing message box.
QString recentClearQuestion(const RecentSection& section);
QString recentClearTitle(const QString& productName);

} // namespace files
