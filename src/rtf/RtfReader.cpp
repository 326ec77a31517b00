/*
 * Finds where the RTF starts and hands the rest to reader::Parser, either clearing the document
 * first or inserting at a cursor; the last argument tells the parser which. Input with no RTF
 * start returns NotRtf before the target is touched.
 */
#include "rtf/RtfReader.h"

#include "RtfParser.h"

#include <QTextCursor>
#include <QTextDocument>

namespace rtf {
namespace {

// Skips an optional UTF-8 byte order mark, then spaces, tabs and line ends; for "\xEF\xBB\xBF
// \r\n{\rtf1" it gives 6, and -1 when "{\rtf" does not follow.
qsizetype rtfStart(QByteArrayView bytes) {
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf") ? i : -1;
}

} // namespace

bool looksLikeRtf(QByteArrayView bytes) {
    return rtfStart(bytes) >= 0;
}

ReadStatus read(QByteArrayView rtf, QTextDocument* doc, const ReadLimits& limits) {
    const qsizetype start = rtfStart(rtf);
    if (start < 0) return ReadStatus::NotRtf;
    doc->clear();
    QTextCursor cursor(doc);
    reader::Parser parser(rtf.sliced(start), cursor, limits, true);
    return parser.run();
}

ReadStatus insert(QByteArrayView rtf, QTextCursor& cursor, const ReadLimits& limits) {
    const qsizetype start = rtfStart(rtf);
    if (start < 0) return ReadStatus::NotRtf;
    cursor.removeSelectedText();
    reader::Parser parser(rtf.sliced(start), cursor, limits, false);
    return parser.run();
}

} // namespace rtf
