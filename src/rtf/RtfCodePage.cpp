#include "rtf/RtfCodePage.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <map>
#include <memory>
#include <optional>

namespace rtf {

int codePageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return SymbolCodePage;
    // The Mac charsets, by the Mac code page Windows gives each.
    case 77:
        return 10000; // Roman
    case 78:
        return 10001; // Japanese
    case 79:
        return 10003; // Korean
    case 80:
        return 10008; // Simplified Chinese
    case 81:
        return 10002; // Traditional Chinese
    case 83:
        return 10005; // Hebrew
    case 84:
        return 10004; // Arabic
    case 85:
        return 10006; // Greek
    case 86:
        return 10081; // Turkish
    case 87:
        return 10021; // Thai
    case 88:
        return 10029; // Central European
    case 89:
        return 10007; // Cyrillic
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

namespace {

// ICU has converters for five of the Mac code pages. The Mac's East Asian code pages
// extend the standard encodings by a few vendor characters, so those standards read
// them; Thai, Hebrew and Arabic keep their letters where the ISO and Windows encodings
// have them. Icelandic and Croatian are Mac Roman with a few letters moved: Icelandic's
// six are put back below, Croatian's stay Mac Roman's signs.
const char* macCodePageName(int codePage) {
    switch (codePage) {
    case 10000:
    case 10079:
    case 10082:
        return "macintosh";
    case 10001:
        return "Shift_JIS";
    case 10002:
        return "Big5";
    case 10003:
        return "EUC-KR";
    case 10004:
        return "ISO-8859-6";
    case 10005:
        return "windows-1255";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10008:
        return "GB2312";
    case 10021:
        return "TIS-620";
    case 10029:
        return "x-mac-centraleurroman";
    case 10081:
        return "x-mac-turkish";
    default:
        return nullptr;
    }
}

// ICU knows the Windows code pages under different names depending on the family.
std::unique_ptr<QStringDecoder> makeDecoder(int codePage) {
    const QByteArray number = QByteArray::number(codePage);
    const char* mac = macCodePageName(codePage);
    const QByteArray candidates[] = {mac ? QByteArray(mac) : QByteArray(), "windows-" + number,
                                     "cp" + number, "IBM" + number};
    for (const QByteArray& name : candidates) {
        if (name.isEmpty()) continue;
        auto decoder = std::make_unique<QStringDecoder>(name.constData());
        if (decoder->isValid()) return decoder;
    }
    return nullptr;
}

// ICU converters are costly to open; a verse file switches code pages thousands of
// times, so each is opened once per thread.
QStringDecoder* decoderFor(int codePage) {
    thread_local std::map<int, std::unique_ptr<QStringDecoder>> cache;
    auto it = cache.find(codePage);
    if (it == cache.end()) {
        // A file can name any number; real ones use a handful of code pages.
        if (cache.size() >= 64) cache.clear();
        it = cache.emplace(codePage, makeDecoder(codePage)).first;
    }
    return it->second.get();
}

struct Windows1252Map {
    QHash<char16_t, uchar> bytes;
    Windows1252Map() {
        QByteArray high;
        for (int b = 0x80; b <= 0xFF; ++b)
            high.append(char(b));
        QStringDecoder* decoder = decoderFor(1252);
        const QString chars = decoder ? QString(decoder->decode(high)) : QString::fromLatin1(high);
        if (chars.size() != high.size()) return;
        for (int i = 0; i < chars.size(); ++i) {
            if (chars[i] != QChar::ReplacementCharacter)
                bytes.insert(chars[i].unicode(), uchar(high[i]));
        }
    }
};

const Windows1252Map& windows1252Map() {
    static const Windows1252Map map;
    return map;
}

// The glyphs of the font "Symbol" from 0x20 on, by their meaning: Greek letters,
// mathematical and technical signs. 0 where a glyph is only a piece of a larger sign
// drawn from several glyphs, or unused.
constexpr char16_t symbolGlyphs[0xE0] = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A,
    0x039B, 0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA,
    0x03BB, 0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B,
    0x007C, 0x007D, 0x223C, 0,
    // 0x80 and 0x90: unused
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284,
    0x2282, 0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x27E8, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,
    0x23A7, 0x23A8, 0x23A9, 0x23AA,
    // 0xF0
    0, 0x27E9, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6,
    0x23AB, 0x23AC, 0x23AD, 0};

// The Wingdings glyphs that lists and check lists use, as the nearest common character.
// The font's pictures (hands, clocks, office things) have no such character and stay
// as Windows shows them.
char16_t wingdingsGlyph(uchar glyph) {
    switch (glyph) {
    case 0x46:
        return 0x261E; // hand pointing right
    case 0x4A:
        return 0x263A; // smiling face
    case 0x4C:
        return 0x2639; // frowning face
    case 0x6C:
        return 0x25CF; // black circle
    case 0x6D:
        return 0x274D; // shadowed white circle
    case 0x6E:
        return 0x25A0; // black square
    case 0x6F:
        return 0x25A1; // white square
    case 0x71:
        return 0x2751; // shadowed white square
    case 0x72:
        return 0x2752;
    case 0x73:
        return 0x2B27; // black medium lozenge
    case 0x74:
        return 0x29EB; // black lozenge
    case 0x75:
        return 0x25C6; // black diamond
    case 0x76:
        return 0x2756; // diamond of four diamonds
    case 0x77:
        return 0x2B25; // black medium diamond
    case 0x9F:
        return 0x2022; // bullet
    case 0xA1:
        return 0x25CB; // white circle
    case 0xA7:
        return 0x25AA; // small black square
    case 0xA8:
        return 0x25FB; // white medium square
    case 0xD8:
        return 0x27A2; // arrowhead to the right
    case 0xE0:
        return 0x2192; // arrow to the right
    case 0xE8:
        return 0x2794; // heavy arrow to the right
    case 0xFB:
        return 0x2717; // ballot x
    case 0xFC:
        return 0x2713; // check mark
    case 0xFD:
        return 0x2612; // ballot box with x
    case 0xFE:
        return 0x2611; // ballot box with check
    default:
        return 0;
    }
}

// Mac Icelandic is Mac Roman with six letters where Mac Roman has signs.
char16_t macIcelandic(uchar byte) {
    switch (byte) {
    case 0xA0:
        return 0x00DD;
    case 0xDC:
        return 0x00D0;
    case 0xDD:
        return 0x00F0;
    case 0xDE:
        return 0x00DE;
    case 0xDF:
        return 0x00FE;
    case 0xE0:
        return 0x00FD;
    default:
        return 0;
    }
}

} // namespace

int symbolCodePageOfFont(QStringView name) {
    if (name.compare(u"Symbol", Qt::CaseInsensitive) == 0) return SymbolFontCodePage;
    if (name.compare(u"Wingdings", Qt::CaseInsensitive) == 0) return WingdingsCodePage;
    return SymbolCodePage;
}

char16_t symbolChar(int codePage, uchar glyph) {
    char16_t ch = 0;
    if (codePage == SymbolFontCodePage && glyph >= 0x20)
        ch = symbolGlyphs[glyph - 0x20];
    else if (codePage == WingdingsCodePage)
        ch = wingdingsGlyph(glyph);
    return ch != 0 ? ch : char16_t(0xF000 + glyph);
}

QString decodeCodePage(QByteArrayView bytes, int codePage) {
    if (bytes.isEmpty()) return {};
    if (isSymbolCodePage(codePage)) {
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = QChar(symbolChar(codePage, uchar(bytes[i])));
        return text;
    }
    QStringDecoder* decoder = decoderFor(codePage);
    if (!decoder) decoder = decoderFor(1252);
    if (!decoder) return QString::fromLatin1(bytes);
    // A lead byte left over from an earlier run must not swallow this run's first byte.
    decoder->resetState();
    QString text = decoder->decode(bytes);
    if (decoder->hasError()) decoder->resetState();
    if (codePage == 10079 && text.size() == bytes.size()) {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (const char16_t ch = macIcelandic(uchar(bytes[i]))) text[i] = QChar(ch);
    }
    return text;
}

const char16_t* singleByteTable(int codePage) {
    if (codePage != 1252) return nullptr;
    // Made of decodeCodePage itself, byte by byte; a decoder that did not give one
    // character per byte leaves the table unused.
    static const std::optional<std::array<char16_t, 256>> table =
        []() -> std::optional<std::array<char16_t, 256>> {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString s = decodeCodePage(QByteArrayView(&byte, 1), 1252);
            if (s.size() != 1) return std::nullopt;
            t[size_t(b)] = s.at(0).unicode();
        }
        return t;
    }();
    return table ? table->data() : nullptr;
}

int windows1252Byte(char16_t ch) {
    if (ch < 0x80) return ch;
    const auto& map = windows1252Map().bytes;
    auto it = map.constFind(ch);
    return it == map.constEnd() ? -1 : int(*it);
}

QByteArray toWindows1252(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int b = windows1252Byte(ch.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

const char* imageFormatOf(QByteArrayView data) {
    if (data.startsWith("\x89PNG\r\n\x1a\n")) return "png";
    if (data.startsWith("\xFF\xD8\xFF")) return "jpeg";
    return nullptr;
}

} // namespace rtf
