#pragma once
// Names and texts around the current verse file: its extension and kind, and the
// text shown when it cannot be found.
#include <QString>

// The text after the last point of the last path component, in its own letter case;
// empty when there is none.
QString extensionName(const QString& path);
// The last path component; a text without separator comes back unchanged.
QString fileNameOf(const QString& path);

enum class VerseKind { None, Text, Rtf, Html, Fortune };
// "txt" plain text, "rtf" RTF, anything beginning with "htm" HTML (letter case ignored);
// no extension, "fortune", "fortunes" or "u8" a fortune collection.
VerseKind verseKindOf(const QString& path);

// The lines shown in the text view for a verse file that is missing, joined by CR LF.
QString notFoundText(const QString& buch, const QString& programFolder, const QString& productName);
