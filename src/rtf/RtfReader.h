#pragma once
// RTF reader: RTF bytes into a QTextDocument.
//
// The reader accepts anything: input that is not RTF is reported as such and leaves
// the target untouched; broken RTF gives whatever text could be read before the fault.
// Groups may nest to any depth without recursion; the reader keeps a frame only per
// change of state, so memory grows with what a file sets, not with how deep it nests.
// Font and colour tables and picture sizes are bounded.
#include <QByteArrayView>

class QTextCursor;
class QTextDocument;

namespace rtf {

struct ReadLimits {
    int maxFonts = 1024;                // further \fonttbl entries are ignored
    int maxColors = 1024;               // further \colortbl entries are ignored
    qint64 maxImagePixels = 25'000'000; // larger pictures are dropped
};

enum class ReadStatus {
    Ok,        // a complete RTF document
    Truncated, // RTF whose outermost group never closes; the text up to the end is read
    NotRtf,    // does not start with "{\rtf"; nothing was read
};

// Replaces the content of doc.
ReadStatus read(QByteArrayView rtf, QTextDocument* doc, const ReadLimits& limits = {});

// Inserts at the cursor (replacing its selection), as a paste of the RTF would.
ReadStatus insert(QByteArrayView rtf, QTextCursor& cursor, const ReadLimits& limits = {});

// Whether the bytes start like an RTF document ("{\rtf" after leading white space).
bool looksLikeRtf(QByteArrayView bytes);

} // namespace rtf
