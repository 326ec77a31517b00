#include "rtf/RtfCodePage.h"

#include <QHash>
#include <QStringDecoder>
#include <map>
#include <memory>

namespace rtf {

int codePageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return SymbolCodePage;
    case 77:
        return 10000;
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

// ICU knows the Windows code pages under different names depending on the family.
std::unique_ptr<QStringDecoder> makeDecoder(int codePage) {
    const QByteArray number = QByteArray::number(codePage);
    const QByteArray candidates[] = {"windows-" + number, "cp" + number, "IBM" + number};
    for (const QByteArray& name : candidates) {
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

} // namespace

QString decodeCodePage(QByteArrayView bytes, int codePage) {
    if (bytes.isEmpty()) return {};
    if (codePage == SymbolCodePage) {
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = QChar(0xF000 + uchar(bytes[i]));
        return text;
    }
    QStringDecoder* decoder = decoderFor(codePage);
    if (!decoder) decoder = decoderFor(1252);
    if (!decoder) return QString::fromLatin1(bytes);
    // A lead byte left over from an earlier run must not swallow this run's first byte.
    decoder->resetState();
    QString text = decoder->decode(bytes);
    if (decoder->hasError()) decoder->resetState();
    return text;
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
