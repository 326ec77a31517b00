// The launch candidates; see LaunchTable.h.
#include "text/files/LaunchTable.h"

namespace files {

QList<Candidate> launchCandidates(LaunchEntry entry, const QString& t) {
    const QString xdgOpen = QStringLiteral("xdg-open");
    // Candidates used by several entries are built once. Each has t as its last element, so the
    // target stays a single argument.
    const Candidate writer{QStringLiteral("libreoffice"), QStringLiteral("--writer"), t};
    const Candidate abiword{QStringLiteral("abiword"), t};
    switch (entry) {
    case LaunchEntry::Standardprogramm:
        return {{xdgOpen, t}, writer};
    case LaunchEntry::Word:
        return {writer, abiword};
    case LaunchEntry::Wordpad:
        return {abiword, writer};
    case LaunchEntry::Notepad:
        return {{QStringLiteral("gnome-text-editor"), t},
                {QStringLiteral("gedit"), t},
                {QStringLiteral("kate"), t},
                {QStringLiteral("mousepad"), t},
                {xdgOpen, t}};
    case LaunchEntry::Excel:
        return {{QStringLiteral("libreoffice"), QStringLiteral("--calc"), t}};
    case LaunchEntry::Bild:
        return {{xdgOpen, t}, {QStringLiteral("eog"), t}};
    case LaunchEntry::Zwischenablage:
        // The clipboard candidates take no target, and t is not passed to them.
        return {{QStringLiteral("xclipboard")}, {QStringLiteral("copyq"), QStringLiteral("show")}};
    case LaunchEntry::Ordner:
        return {{xdgOpen, t}, {QStringLiteral("nautilus"), t}};
    case LaunchEntry::Adresse:
        return {{xdgOpen, t}};
    }
    // Reached only for a value outside the listed enumerators; it gives no candidates.
    return {};
}

LaunchResult launchFirst(const QList<Candidate>& candidates, const StartProgram& start) {
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        // Empty candidates are skipped without calling start. The first candidate that start
        // accepts is returned with its index; if none is accepted, the default result has started
        // -1.
        if (!candidates.at(i).isEmpty() && start(candidates.at(i)))
            return LaunchResult{static_cast<int>(i), candidates.at(i)};
    }
    return {};
}

QString launchFailedText() {
    return QStringLiteral("FEHLER. Datei oder Programm nicht gefunden.");
}

QString folderOfFile(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // The slash is kept. A path without a slash gives an empty folder, not ".".
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace files
