// The built-in help text, word for word as the program has always shown it.
#include "text/html/HelpText.h"

#include <QStringList>

namespace html {

// The path is shown on its own line under "Nicht gefunden:". Each empty QString gives a blank line
// between the sections.
QString builtInHelpText(const QString& helpPath) {
    const QStringList lines = {
        QStringLiteral("Hilfe"),
        QString(),
        QStringLiteral("Nicht gefunden:"),
        helpPath,
        QString(),
        QStringLiteral("Die Datei Hilfe.htm gelöscht, verschoben oder umbenannt?"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("Nur-Text :"),
        QStringLiteral("(*.txt) Einfachste Datei mit Nur-Text. In einem Textprogramm können Sie "
                       "die Verse mit Notizen ergänzen oder eine neue Datei mit einem neuen Thema "
                       "erstellen. Siehe oben in der Menü-Leiste unter Bearbeiten. Ein Vers je "
                       "Zeile schreiben und die Datei im Format *.txt speichern."),
        QStringLiteral("Nur-Text ist schneller. Die Dateien zum schnelleren Einlesen möglichst "
                       "klein halten."),
        QString(),
        QStringLiteral("RTF-Text :"),
        QStringLiteral("(*.rtf) Rich Text Format. Im externen Textprogramm bearbeiten und im "
                       "Format *.rtf speichern."),
        QString(),
        QString(),
        QStringLiteral("(*.htm, *.html) HTML-Dokument, Internetseite. Im externen Textprogramm "
                       "bearbeiten und im Format *.htm oder *.html speichern."),
    };
    // The lines are joined by CR LF, and two more CR LF follow the last line, so the text ends
    // with a blank line: "... speichern.\r\n\r\n".
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n");
}

QString helpNotFoundStatus(const QString& helpPath) {
    // The same path as in the help text, followed by a blank and the exclamation text.
    return helpPath + QStringLiteral(" Nicht gefunden!");
}

} // namespace html
