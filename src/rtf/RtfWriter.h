#pragma once
// RTF writer: a QTextDocument, or a range of it, as one complete, standalone RTF
// document in pure ASCII (Windows-1252 bytes as \'hh, other characters as \uN?).
#include <QByteArray>

class QTextDocument;

namespace rtf {

// Writes document positions [from, to); to < 0 means the end of the document. A range
// that takes in a paragraph's end writes that paragraph's \par; the document's last
// paragraph has no end to take in, so it is never followed by \par.
QByteArray write(const QTextDocument& doc, int from = 0, int to = -1);

// How often "\par" occurs in write(doc) (\pard counts too), without holding the
// whole document's RTF at once.
qsizetype countPar(const QTextDocument& doc);

} // namespace rtf
