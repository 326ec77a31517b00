// The open commands' filters and checks; see OpenRules.h.
#include "text/files/OpenRules.h"
#include "text/files/RecentList.h"

#include <QDir>
#include <QRegularExpression>

namespace files {

// Descriptions and patterns alternate between "|" signs, and the string ends with a "|" that
// `nameFilters` drops. The start-file list differs only in its AT/NT patterns and has no ".exe"
// entry.
QString openFilterString() {
    return QStringLiteral("Textdatei (*.htm;*.txt;*.rtf)|*.htm;*.txt;*.rtf|"
                          "HTML Dokument, Internetseite (*.htm;*.html)|*.htm;*.html|"
                          "Nur-Textdatei (*.txt)|*.txt|"
                          "Richt Text Format (*.rtf)|*.rtf|"
                          "Altes Testament (* AT *.*)|* AT *.*|"
                          "Neues Testament (* NT *.*)|* NT *.*|"
                          "Texte & Bilder (*entpacken*.exe)|*entpacken*.exe|"
                          "Alle Dateien (*.*)|*.*|");
}

QString collectionsFilterString() {
    return QStringLiteral(
        "Spruchsammlungen (*.fortune;*.fortunes;*.u8)|*.fortune;*.fortunes;*.u8|");
}

QString startFileFilterString() {
    return QStringLiteral("Textdatei (*.htm;*.txt;*.rtf)|*.htm;*.txt;*.rtf|"
                          "HTML Dokument, Internetseite (*.htm;*.html)|*.htm;*.html|"
                          "Nur-Textdatei (*.txt)|*.txt|"
                          "Richt Text Format (*.rtf)|*.rtf|"
                          "Altes Testament (* AT*.*)|* AT*.*|"
                          "Neues Testament (* NT*.*)|* NT*.*|"
                          "Alle Dateien (*.*)|*.*|");
}

QString NameFilter::qtNameFilter() const {
    QStringList qt;
    // `p` is a copy, so replacing blanks here leaves `patterns` unchanged for `matches()`; "* AT
    // *.*" is offered to Qt as "*?AT?*.*".
    for (QString p : patterns)
        qt << p.replace(QLatin1Char(' '), QLatin1Char('?'));
    return description + QStringLiteral(" (") + qt.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool NameFilter::matches(const QString& fileName) const {
    for (const QString& p : patterns) {
        // "*.*" means every file, also one without a point, as the file dialogs read it.
        if (p == QLatin1String("*.*") || p == QLatin1String("*")) return true;
        // `fromWildcard` anchors the pattern to the whole name, so "* NT *.*" needs a blank on
        // both sides of "NT".
        const QRegularExpression anchored =
            QRegularExpression::fromWildcard(p, Qt::CaseInsensitive);
        if (anchored.match(fileName).hasMatch()) return true;
    }
    return false;
}

QList<NameFilter> nameFilters(const QString& filterString, int filterIndex) {
    QStringList parts = filterString.split(QLatin1Char('|'));
    // The trailing "|" leaves an empty last part. A description without a pattern part after it is
    // dropped by the loop condition.
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    QList<NameFilter> filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << NameFilter{parts.at(i),
                              parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)};
    // `QList::move` keeps the order of the others: index 3 of `openFilterString` puts
    // "Nur-Textdatei" first, then the filters from the first one on. Index 0 or one past the end
    // changes nothing.
    if (filterIndex >= 1 && filterIndex <= filters.size()) filters.move(filterIndex - 1, 0);
    return filters;
}

std::optional<QString> ownFileRefusal(const QString& chosen, const QString& programFolder,
                                      const QString& productName) {
    // Both paths are cleaned and lowered before comparing, so "/opt/p/./NAME.RTF" equals folder
    // "/opt/p" with name "name" plus ".rtf".
    const QString file = QDir::cleanPath(chosen).toLower();
    const QString base = QDir::cleanPath(programFolder + QLatin1Char('/') + productName).toLower();
    if (file == base + QLatin1String(".rtf"))
        return productName + QStringLiteral(".rtf = Programmdatei. FEHLER. Andere Datei wählen.");
    if (file == base + QLatin1String(".htm"))
        return productName + QStringLiteral(".htm = Programmdatei. FEHLER. Andere Datei wählen.");
    return std::nullopt;
}

namespace {
// Only the last path component is searched, so a dot in a folder name never gives an extension; a
// name without a dot gives an empty one.
QString lowerExtension(const QString& path) {
    const QString name = recentFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}
} // namespace

int verseKindOfPath(const QString& path) {
    const QString x = lowerExtension(path);
    if (x == QLatin1String("txt")) return 1;
    if (x == QLatin1String("rtf")) return 2;
    // Any extension starting with "htm" counts as HTML, so both "htm" and "html" give 3.
    if (x.left(3) == QLatin1String("htm")) return 3;
    // A fortune collection is shown and kept as a text file.
    if (x.isEmpty() || x == QLatin1String("fortune") || x == QLatin1String("fortunes") ||
        x == QLatin1String("u8"))
        return 1;
    return 0;
}

QString dateiKey(int verseKind) {
    // 2 gives "Datei 2"; 0 or any value outside 1 to 3 gives an empty key.
    return verseKind >= 1 && verseKind <= 3 ? QStringLiteral("Datei ") + QString::number(verseKind)
                                            : QString();
}

OpenAction openAction(const QString& chosen) {
    // An ".exe" has verse kind 0, so an unpack action always comes with an empty key.
    return OpenAction{lowerExtension(chosen) == QLatin1String("exe"),
                      dateiKey(verseKindOfPath(chosen))};
}

} // namespace files
