#pragma once
// Keeping an RTF verse: the verse's paragraph, as the writer writes it, put into the
// kept RTF document before its final closing brace. The document stays one valid RTF
// document: the fonts and colours the paragraph uses join the document's tables (a
// font of the same name, a colour of the same value is used as it is) and the
// paragraph's references are numbered after them. Nothing else of the document
// changes, so what the user or a word processor put into it stays.
#include <QByteArray>
#include <QByteArrayView>

namespace rtf {

enum class KeepOutcome {
    Added,       // `document` is the whole new file
    AlreadyKept, // a paragraph of the document has the verse's text (white space aside)
    NotValid,    // the document is no complete RTF (no closing brace ...); left alone
    Empty,       // the verse has no text
};

struct KeptDocument {
    KeepOutcome outcome = KeepOutcome::NotValid;
    QByteArray document;
};

// `kept`: the kept file's bytes (empty: a new document is begun); `verse`: the verse
// entry, an RTF document of one paragraph.
KeptDocument keepParagraph(QByteArrayView kept, QByteArrayView verse);

} // namespace rtf
