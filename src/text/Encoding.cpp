#include "text/Encoding.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Verse files run to 100 MB and are checked before every read, so the check skips
// ASCII sixteen bytes at a time and only walks multi-byte sequences byte by byte.
#if !defined(__SSE2__)
constexpr std::uint64_t highBits = 0x8080808080808080ULL;

std::uint64_t load64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
#endif

// The ranges of the Unicode standard's table of well-formed UTF-8: they shut out
// overlong forms (C0, C1, E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and
// everything above U+10FFFF (F4 90.., F5..FF).
bool validMultiByte(const unsigned char* p, const unsigned char* end, const unsigned char** next) {
    const unsigned char lead = *p;
    const auto avail = end - p;
    auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (avail < 2 || !cont(p[1])) return false;
        *next = p + 2;
        return true;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (avail < 3) return false;
        const unsigned char lo = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = lead == 0xED ? 0x9F : 0xBF;
        if (p[1] < lo || p[1] > hi || !cont(p[2])) return false;
        *next = p + 3;
        return true;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (avail < 4) return false;
        const unsigned char lo = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = lead == 0xF4 ? 0x8F : 0xBF;
        if (p[1] < lo || p[1] > hi || !cont(p[2]) || !cont(p[3])) return false;
        *next = p + 4;
        return true;
    }
    return false;
}

// Qt's converters come from ICU and know several names for most code pages; the
// first name this build knows wins. The "windows-" names come first because ICU's
// plain names (Shift_JIS, Big5) are stricter than what Windows wrote.
QList<const char*> codePageNames(int codePage) {
    switch (codePage) {
    case 65001:
        return {"UTF-8"};
    case 1200:
        return {"UTF-16LE"};
    case 1201:
        return {"UTF-16BE"};
    case 12000:
        return {"UTF-32LE"};
    case 12001:
        return {"UTF-32BE"};
    case 20127:
        return {"US-ASCII"};
    case 874:
        return {"windows-874", "TIS-620"};
    case 932:
        return {"windows-31j", "Shift_JIS"};
    case 936:
        return {"windows-936", "GBK"};
    case 949:
        return {"windows-949", "EUC-KR"};
    case 950:
        return {"windows-950", "Big5"};
    case 54936:
        return {"GB18030"};
    case 20932:
    case 51932:
        return {"EUC-JP"};
    case 50220:
        return {"ISO-2022-JP"};
    case 20866:
        return {"KOI8-R"};
    case 21866:
        return {"KOI8-U"};
    case 10000:
        return {"macintosh"};
    default:
        return {};
    }
}

QStringDecoder decoderFor(int codePage) {
    QList<QByteArray> names;
    for (const char* n : codePageNames(codePage))
        names.append(n);
    if (names.isEmpty()) {
        if (codePage >= 1250 && codePage <= 1258)
            names.append("windows-" + QByteArray::number(codePage));
        else if (codePage >= 28591 && codePage <= 28606)
            names.append("ISO-8859-" + QByteArray::number(codePage - 28590));
        else if (codePage >= 437 && codePage <= 869)
            names.append("IBM" + QByteArray::number(codePage));
    }
    for (const QByteArray& n : names) {
        QStringDecoder d(n.constData());
        if (d.isValid()) return d;
    }
    return QStringDecoder();
}

// QString::fromUtf8 swallows a byte-order mark at the start; a second mark after the
// one decodeText drops is text (U+FEFF) and must stay.
QString utf8Keeping(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

namespace Encoding {

bool hasUtf8Bom(QByteArrayView bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
           static_cast<unsigned char>(bytes[1]) == 0xBB &&
           static_cast<unsigned char>(bytes[2]) == 0xBF;
}

const unsigned char* nextNonAscii(const unsigned char* p, const unsigned char* const end) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: in German text a multi-byte sequence comes every few words.
    while (end - p >= 16) {
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
        if (mask != 0) return p + __builtin_ctz(mask);
        p += 16;
    }
#else
    while (end - p >= 16 && ((load64(p) | load64(p + 8)) & highBits) == 0)
        p += 16;
#endif
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    while ((p = nextNonAscii(p, end)) < end)
        if (!validMultiByte(p, end, &p)) return false;
    return true;
}

qsizetype completeUtf8Length(QByteArrayView bytes) {
    const qsizetype size = bytes.size();
    // Look back over at most three bytes for the lead byte of the last sequence.
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(bytes[size - back]);
        if ((c & 0xC0) == 0x80) continue; // a continuation byte: keep looking
        const qsizetype needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > back ? size - back : size;
    }
    return size;
}

qsizetype leadingContinuationBytes(QByteArrayView bytes) {
    qsizetype n = 0;
    while (n < 3 && n < bytes.size() && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

QString fromWindows1252(QByteArrayView bytes) {
    QStringDecoder decoder("windows-1252");
    // ICU is part of Debian's Qt; without it there is no converter, and Latin-1 is
    // the closest thing that never fails (it differs only in 0x80-0x9F).
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray toWindows1252(QStringView text, bool* lossless) {
    // ICU replaces what it cannot map by 0x1A, which is also a legal character of the
    // text, so each non-ASCII character is asked about on its own (and remembered).
    thread_local QHash<char32_t, char> known;
    QByteArray out;
    out.reserve(text.size());
    bool allMapped = true;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        char32_t cp = u;
        qsizetype len = 1;
        if (QChar::isHighSurrogate(u) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            cp = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            len = 2;
        }
        auto it = known.constFind(cp);
        if (it == known.constEnd()) {
            char byte = 0;
            if (!QChar::isSurrogate(cp)) {
                QStringEncoder encoder("windows-1252");
                const QByteArray one = encoder.encode(text.mid(i, len));
                if (encoder.isValid() && !encoder.hasError() && one.size() == 1) byte = one[0];
            }
            it = known.insert(cp, byte);
        }
        if (*it == 0) {
            out.append('?');
            allMapped = false;
        } else {
            out.append(*it);
        }
        i += len - 1;
    }
    if (lossless) *lossless = allMapped;
    return out;
}

QString decodeText(QByteArrayView bytes) {
    if (hasUtf8Bom(bytes)) return utf8Keeping(bytes.sliced(3));
    if (isValidUtf8(bytes)) return utf8Keeping(bytes);
    return fromWindows1252(bytes);
}

QString fromCodePage(QByteArrayView bytes, int codePage, bool* ok) {
    QStringDecoder decoder = decoderFor(codePage);
    if (ok) *ok = decoder.isValid();
    if (!decoder.isValid()) return QString();
    return decoder.decode(bytes);
}

} // namespace Encoding
