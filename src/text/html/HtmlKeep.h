#pragma once
// Keeping an HTML verse: the verse as one paragraph with its inline markup, and that
// paragraph put into the kept HTML file before its </body>, one paragraph per line
// (so that a QuickTipp draw finds whole verses too).
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "text/kept/KeptVerses.h"

namespace html {

// The verse's HTML (as the reader gives it: one block with its inline elements) as a
// <p> on one line: the block's own attributes and its inline elements are kept, block
// elements inside give only their content, line breaks become blanks; scripts, styles
// and event handler attributes are dropped.
QString keptParagraph(QStringView verseHtml);

// The kept file with the verse added. A new (empty) file gets a whole document in
// UTF-8 that says so. An existing file keeps its encoding: non-ASCII characters of
// the verse go into a Windows-1252 file as character references. A file that holds
// no <html> or <body> tag is no HTML document and is not changed.
kept::Kept appendVerse(QByteArrayView file, QStringView verseHtml);

} // namespace html
