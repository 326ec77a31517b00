#pragma once
// What the open commands decide before and after the file dialog: the filter strings and
// their name filters, the refusal of the program's own output files, and what a chosen
// file does (unpacked, read as one of the three verse kinds, added to the list).
#include <QString>
#include <QStringList>
#include <optional>

namespace files {

// "Description|patterns|" pairs joined, as the three commands pass them to the dialog.
QString openFilterString();      // "&Öffnen..."
QString startFileFilterString(); // "Startdatei..."
// The fortune collections, a filter the open command's dialog offers after its own, and
// where Debian keeps the German ones: choosing that filter goes there.
QString collectionsFilterString();
inline constexpr const char* FortuneFolder = "/usr/share/games/fortunes/de";

struct NameFilter {
    QString description;  // "Nur-Textdatei (*.txt)"
    QStringList patterns; // "*.txt"; a pattern may hold blanks ("* AT *.*")
    // The filter as a Qt file dialog takes it: "description (p1 p2)". Qt splits patterns
    // at blanks, so a blank inside a pattern is written as "?" there; matches() is exact.
    QString qtNameFilter() const;
    bool matches(const QString& fileName) const; // letter case ignored
};

// Each "|" pair becomes one filter; the preselected one (1-based index) comes first,
// the others keep their order. An index outside the list preselects the first.
QList<NameFilter> nameFilters(const QString& filterString, int filterIndex);

// The status text when the chosen file is the program's own scratch RTF file or its
// generated page in the program folder (any letter case), else nothing.
std::optional<QString> ownFileRefusal(const QString& chosen, const QString& programFolder,
                                      const QString& productName);

// What the open command does with a chosen file that was not refused.
struct OpenAction {
    bool unpack = false; // ".exe": hand it to the supplement unpacker first
    QString dateiKey;    // "Datei 1", "Datei 2", "Datei 3", or empty: Buch stays
};
OpenAction openAction(const QString& chosen);

// The window kind an extension selects (1 text, 2 RTF, 3 HTML) or 0 for any other file;
// the "Datei" key goes with it.
int verseKindOfPath(const QString& path);
QString dateiKey(int verseKind);

} // namespace files
