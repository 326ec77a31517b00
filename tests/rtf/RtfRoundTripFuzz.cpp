// Read, write, read again: the text must survive, the output must be ASCII RTF that
// reads without fault, and writing what was read back must give the same bytes.
#include "FuzzSupport.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rtffuzz::initApplication();
    return 0;
}

static void fail(const char* what, const QByteArray& written) {
    std::fprintf(stderr, "round trip: %s\n%s\n", what, written.left(4000).constData());
    __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument first;
    first.setUndoRedoEnabled(false);
    if (rtf::read(input, &first) == rtf::ReadStatus::NotRtf) return 0;
    const QByteArray written = rtf::write(first);
    for (char c : written)
        if (uchar(c) >= 0x80) fail("not ASCII", written);

    QTextDocument second;
    second.setUndoRedoEnabled(false);
    if (rtf::read(written, &second) != rtf::ReadStatus::Ok) fail("not complete RTF", written);
    if (rtffuzz::paragraphs(first) != rtffuzz::paragraphs(second)) fail("text changed", written);
    if (rtf::write(second) != written) fail("second write differs", written);
    return 0;
}
