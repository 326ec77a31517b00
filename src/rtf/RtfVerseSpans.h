#pragma once
// The verses of an RTF file as byte ranges, for drawing one paragraph straight from a
// file of any size: a paragraph is a verse when it holds visible text outside every
// destination group (font and colour tables, style sheet, document information,
// pictures, objects, theme data, data store, headers and footers, field instructions,
// every {\*...} group a reader may skip) and outside hidden text.
//
// A verse's range runs from the end of the paragraph before it (line ends after that
// skipped; destination groups that close before any of its text skipped too) up to and
// including its \par. So in a file laid out as word processors write RTF, one
// paragraph per line, a verse's range is exactly its line, and everything before the
// first verse is the document's header: the font and colour tables.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <functional>

namespace rtf {

// Scans the file in pieces (memory stays bounded by the group depth). `onParagraph`
// gets each verse's [start, end) in file order, false stops; `stillWanted` is asked
// after every piece with the bytes read so far, false cancels. False when stopped or
// cancelled.
bool scanVerseParagraphs(QIODevice& file,
                         const std::function<bool(qint64 start, qint64 end)>& onParagraph,
                         const std::function<bool(qint64 bytesRead)>& stillWanted = {});

// How the groups of a stretch of RTF nest: the lowest depth reached and the depth at
// its end, counted from 0 at its start (escaped braces and \bin data do not count).
struct BraceBalance {
    int lowest = 0;
    int end = 0;
};
BraceBalance braceBalance(QByteArrayView rtf);

// A document of one paragraph: the file's header, then the paragraph's bytes without
// the closing braces that have no opening in them, then the braces that close what is
// still open.
QByteArray paragraphDocument(QByteArrayView header, QByteArrayView paragraph);

} // namespace rtf
