// Random bytes as a verse file: decoding never fails, and the fast UTF-8 check agrees
// with a plain one that follows the definition code point by code point.
#include "text/Encoding.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool slowIsValidUtf8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        int len;
        uint32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool valid = Encoding::isValidUtf8(bytes);
    if (valid != slowIsValidUtf8(data, size)) std::abort();

    const QString text = Encoding::decodeText(bytes);
    if (Encoding::hasUtf8Bom(bytes)) {
        if (valid && text.toUtf8() != bytes.sliced(3)) std::abort();
    } else if (valid) {
        if (text.toUtf8() != bytes) std::abort();
    } else {
        // Windows-1252 gives one character per byte, and every byte comes back.
        bool lossless = false;
        if (text.size() != qsizetype(size) || Encoding::toWindows1252(text, &lossless) != bytes ||
            !lossless)
            std::abort();
    }
    bool ok = false;
    Encoding::fromCodePage(bytes, 932, &ok);
    Encoding::fromCodePage(bytes, 1251, &ok);
    return 0;
}
