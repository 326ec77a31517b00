// Any bytes through the reader, then the parts of the writer a view uses on what was
// read: the whole document and a range given by the input's own bytes.
#include "FuzzSupport.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rtffuzz::initApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    if (rtf::read(input, &doc) == rtf::ReadStatus::NotRtf) return 0;
    (void)doc.toPlainText();
    const int length = doc.characterCount();
    const int from = size > 0 ? data[0] % (length + 1) : 0;
    const int to = size > 1 ? from + data[1] % (length + 1) : -1;
    (void)rtf::write(doc, from, to);
    return 0;
}
