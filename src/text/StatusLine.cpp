/*
 * Builds the panel text by appending each part of a StatusLine in a fixed order, with a mark added
 * only when its setting is set.
 */
#include "text/StatusLine.h"

#include "text/ReadingRules.h"

QString plainNumber(double value) {
    return ReadingRules::numberText(value);
}

QString statusPanel1(const StatusLine& s) {
    QString text = s.fileName + QStringLiteral("    ");
    if (s.fileMissing) text += QStringLiteral(" Nicht gefunden!");
    text += s.kindLabel;
    text += QStringLiteral("  Zoom:") + QString::number(s.zoom);
    if (s.seconds != 0) text += QStringLiteral(", Sek:") + plainNumber(s.seconds);
    if (s.startFile) text += QStringLiteral(", SD");
    text += s.stationeryMarks;
    // Direction 0 adds nothing, 1 to 3 add their marks, and any other value adds its plain number
    // with no comma before it.
    if (s.direction == 0) {
    } else if (s.direction == 1) {
        text += QStringLiteral(", | < | ");
    } else if (s.direction == 2) {
        text += QStringLiteral(", | > | ");
    } else if (s.direction == 3) {
        text += QStringLiteral(", | NV |");
    } else {
        text += plainNumber(s.direction);
    }
    return text;
}
