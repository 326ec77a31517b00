/*
 * Derives a verse file's name, extension and kind from a path, using '/' as the only separator. It
 * also builds the multi-line German text shown for a verse file that cannot be found.
 */
#include "text/VerseText.h"

#include <QStringList>

QString fileNameOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString extensionName(const QString& path) {
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

VerseKind verseKindOf(const QString& path) {
    const QString ext = extensionName(path).toLower();
    if (ext == QLatin1String("txt")) return VerseKind::Text;
    if (ext == QLatin1String("rtf")) return VerseKind::Rtf;
    // Any extension beginning with "htm" counts, so both "htm" and "html" give HTML.
    if (ext.startsWith(QLatin1String("htm"))) return VerseKind::Html;
    // A path ending in '/' has no file name. This is tested only after the named kinds, so such a
    // path gives None and is not taken as an extensionless fortune collection.
    if (fileNameOf(path).isEmpty()) return VerseKind::None;
    // An empty extension covers names without a point and names ending in one: "sprueche." has
    // empty text after its point.
    if (ext.isEmpty() || ext == QLatin1String("fortune") || ext == QLatin1String("fortunes") ||
        ext == QLatin1String("u8"))
        return VerseKind::Fortune;
    return VerseKind::None;
}

QString notFoundText(const QString& buch, const QString& programFolder,
                     const QString& productName) {
    const QStringList lines = {
        QStringLiteral("Nicht gefunden:"),
        buch,
        QString(),
        QStringLiteral("Umbenannt, verschoben, gelöscht?"),
        QStringLiteral("Im Menü [Datei] eine andere Datei öffnen."),
        QString(),
        QStringLiteral("Beispieldatei unter [Datei] & [Öffnen Standard]."),
        QStringLiteral("Oder unter [Bearbeiten] mit Taste-F3 eine neue ") +
            QStringLiteral("Textdatei mit einem beliebigen Namen erstellen."),
        QStringLiteral("Ein Vers je Zeile. "),
        QStringLiteral("Die neu erstellte Textdatei im selben Verzeichnis (Ordner), in der auch "
                       "dieses Programm ") +
            QLatin1Char('"') + productName + QLatin1Char('"') + QStringLiteral("(.exe) ist, "),
        programFolder + QLatin1Char('/'),
        QStringLiteral("ablegen und im Menü [Datei] öffnen."),
        QStringLiteral("Evtl. Beilage im selben Ordner neu entpacken oder von Internetseite "
                       "runterladen (update)."),
    };
    // Empty list items become blank lines, and the joined text has no final line break.
    return lines.join(QStringLiteral("\r\n"));
}
