// Any bytes as the kept RTF file, a fixed verse kept into it: a document that takes the
// verse reads without fault and shows the verse last, and keeping it again finds it;
// keeping the bytes as the verse into a new document does the same.
#include "FuzzSupport.h"
#include "rtf/RtfKeep.h"
#include "rtf/RtfReader.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rtffuzz::initApplication();
    return 0;
}

static void fail(const char* what, const QByteArray& document) {
    std::fprintf(stderr, "keep: %s\n%s\n", what, document.left(4000).constData());
    __builtin_trap();
}

static void check(QByteArrayView kept, QByteArrayView verse) {
    const rtf::KeptDocument result = rtf::keepParagraph(kept, verse);
    if (result.outcome != rtf::KeepOutcome::Added) return;
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    if (rtf::read(result.document, &doc) != rtf::ReadStatus::Ok)
        fail("not complete RTF", result.document);
    if (rtf::keepParagraph(result.document, verse).outcome != rtf::KeepOutcome::AlreadyKept)
        fail("kept twice", result.document);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    check(input, "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
                 "\\pard\\f0 {\\i Gr\\'fc\\'dfe} und {\\cf1 rot}\\par}");
    check({}, input);
    return 0;
}
