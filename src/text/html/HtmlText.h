#pragma once
// The text of an HTML verse as a reader sees it, for places that show no page (the
// command line): tags dropped, character references decoded, white space collapsed as
// a browser collapses it, and line breaks where a line break or a block tag stands.
#include <QString>
#include <QStringView>

namespace html {

// Lines are joined by "\n", each trimmed; empty lines at the start and the end are
// dropped and runs of empty lines become one. Script and style content is no text.
// A "<" that opens no tag, and an unknown or unfinished reference, stay as they are.
QString plainText(QStringView html);

// One character reference ("&amp;", "&#228;", "&#xE4;") at the start of `text`: the
// decoded text and the length taken; nothing when `text` starts with no reference.
// Code points that are no characters (0, surrogates, beyond U+10FFFF) give U+FFFD.
struct Reference {
    QString text;
    qsizetype length = 0;
};
Reference decodeReference(QStringView text);

} // namespace html
