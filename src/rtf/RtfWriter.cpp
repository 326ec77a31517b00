#include "rtf/RtfWriter.h"

#include "rtf/RtfCodePage.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace rtf {
namespace {

// What the reader's character state will be after the control words written so far.
// -1 stands for "not said yet": RTF readers disagree on what a run shows that names no
// font or size (\deff and \fs24 are not honoured by all of them), so every paragraph
// says both before its first character.
struct CharKey {
    int font = -1;
    int halfPoints = -1;
    int fg = 0;
    int bg = 0;
    int vertical = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const CharKey&) const = default;
};

constexpr char hexDigits[] = "0123456789abcdef";

int toTwips(qreal pixels) {
    return int(std::lround(std::clamp(pixels, -1.0e6, 1.0e6) * 15.0));
}

class Writer {
  public:
    Writer(const QTextDocument& doc, int from, int to) : doc_(doc), from_(from), to_(to) {
        defaultFamily_ = doc.defaultFont().family();
        defaultPoints_ = doc.defaultFont().pointSizeF();
        if (defaultPoints_ <= 0) defaultPoints_ = 12;
        fontIndex(defaultFamily_);
    }

    QByteArray run();
    qsizetype countPar();
    QByteArray head() const; // font and colour tables: all that goes before the body

  private:
    void control(const char* word);
    void control(const char* word, int param);
    void block(const QTextBlock& b);
    void switchTo(const CharKey& key);
    CharKey keyOf(const QTextCharFormat& f);
    int fontIndex(const QString& family);
    int colorIndex(const QBrush& brush);
    void text(QStringView s);
    void image(const QTextImageFormat& f);
    static void escaped(QByteArray& out, QStringView s, qsizetype* unicodeEnd);

    const QTextDocument& doc_;
    const int from_;
    const int to_;
    QString defaultFamily_;
    qreal defaultPoints_ = 12;
    QList<QByteArray> fonts_; // names as written
    QHash<QByteArray, int> fontIndex_;
    QList<QColor> colors_;
    QHash<QRgb, int> colorIndex_;
    QHash<int, std::optional<CharKey>> keyCache_; // by format index; nullopt: image
    QByteArray body_;
    CharKey current_;
    bool pendingSpace_ = false;
    qsizetype unicodeEnd_ = -1; // where the last \uN? of the body ends
};

QByteArray Writer::run() {
    QTextBlock b = doc_.findBlock(from_);
    // The first block always counts, so that even an empty range gives a paragraph.
    for (bool first = true; b.isValid() && (first || b.position() < to_); b = b.next()) {
        block(b);
        first = false;
    }
    QByteArray out = head();
    out += body_;
    out += "}\r\n";
    return out;
}

QByteArray Writer::head() const {
    QByteArray out;
    out.reserve(body_.size() + 256 + fonts_.size() * 40 + colors_.size() * 32);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        out += fonts_[i];
        out += ";}";
    }
    out += "}\r\n";
    if (!colors_.isEmpty()) {
        out += "{\\colortbl ;";
        for (const QColor& c : colors_) {
            out += "\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
        }
        out += "}\r\n";
    }
    out += "\\viewkind4\\uc1\r\n";
    return out;
}

qsizetype Writer::countPar() {
    // Paragraph by paragraph, each counted and dropped but for the few bytes that could
    // begin an occurrence with the next one.
    static constexpr QByteArrayView par("\\par");
    qsizetype count = 0;
    QTextBlock b = doc_.findBlock(from_);
    for (bool first = true; b.isValid() && (first || b.position() < to_); b = b.next()) {
        block(b);
        count += body_.count(par);
        const qsizetype drop = std::max<qsizetype>(body_.size() - (par.size() - 1), 0);
        body_.remove(0, drop);
        unicodeEnd_ -= drop;
        first = false;
    }
    // The header ends with a line end and the body is followed by "}": nothing spans.
    body_.clear();
    return count + head().count(par);
}

void Writer::control(const char* word) {
    body_ += '\\';
    body_ += word;
    pendingSpace_ = true;
}

void Writer::control(const char* word, int param) {
    body_ += '\\';
    body_ += word;
    body_ += QByteArray::number(param);
    pendingSpace_ = true;
}

void Writer::block(const QTextBlock& b) {
    const QTextBlockFormat bf = b.blockFormat();
    control("pard");
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        control("qc");
    else if (align & Qt::AlignJustify)
        control("qj");
    else if (align & Qt::AlignRight)
        control("qr");
    if (const int li = toTwips(bf.leftMargin())) control("li", li);
    if (const int ri = toTwips(bf.rightMargin())) control("ri", ri);
    if (const int fi = toTwips(bf.textIndent())) control("fi", fi);
    if (const int sb = toTwips(bf.topMargin())) control("sb", sb);
    if (const int sa = toTwips(bf.bottomMargin())) control("sa", sa);
    // The paragraph's character formatting is a group of its own, started from the
    // document's defaults: a paragraph read alone (a verse entry, a drawn line) shows as
    // it does in the whole document, and readers that drop character formatting at
    // \pard (unrtf) still see every property of every paragraph.
    body_ += '{';
    pendingSpace_ = false;
    current_ = CharKey();

    const int blockStart = b.position();
    const int blockEnd = blockStart + b.length() - 1; // position of the paragraph end
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const int fs = frag.position();
        const int fe = fs + frag.length();
        const int s = std::max(fs, from_);
        const int e = std::min(fe, to_);
        if (s >= e) continue;
        // A verse file has a few dozen formats in thousands of fragments; reading a
        // format's properties costs more than looking up its index.
        auto cached = keyCache_.constFind(frag.charFormatIndex());
        if (cached == keyCache_.constEnd()) {
            const QTextCharFormat f = frag.charFormat();
            const std::optional<CharKey> key =
                f.isImageFormat() ? std::nullopt : std::optional<CharKey>(keyOf(f));
            cached = keyCache_.insert(frag.charFormatIndex(), key);
        }
        if (!cached->has_value()) {
            const QTextImageFormat image = frag.charFormat().toImageFormat();
            for (int i = s; i < e; ++i)
                this->image(image);
            continue;
        }
        switchTo(**cached);
        text(QStringView(frag.text()).mid(s - fs, e - s));
    }
    if (blockEnd < to_ && blockEnd >= from_) {
        // An empty paragraph shows only its paragraph mark, whose format sets its height.
        if (b.length() == 1) switchTo(keyOf(b.charFormat()));
        control("par");
        body_ += "}\r\n";
    } else {
        body_ += '}';
    }
    pendingSpace_ = false;
}

CharKey Writer::keyOf(const QTextCharFormat& f) {
    CharKey k;
    QString family;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) family = families.first();
    k.font = fontIndex(family.isEmpty() ? defaultFamily_ : family);
    const qreal points =
        f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultPoints_;
    k.halfPoints = std::clamp(int(std::lround(points * 2)), 2, 3276);
    k.bold = f.fontWeight() >= QFont::DemiBold;
    k.italic = f.fontItalic();
    k.underline = f.fontUnderline();
    k.strike = f.fontStrikeOut();
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) k.vertical = -1;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) k.vertical = 1;
    k.fg = colorIndex(f.foreground());
    k.bg = colorIndex(f.background());
    return k;
}

void Writer::switchTo(const CharKey& k) {
    CharKey& c = current_;
    if (k == c) return;
    if (k.font != c.font) control("f", k.font);
    if (k.halfPoints != c.halfPoints) control("fs", k.halfPoints);
    if (k.bold != c.bold) control(k.bold ? "b" : "b0");
    if (k.italic != c.italic) control(k.italic ? "i" : "i0");
    if (k.underline != c.underline) control(k.underline ? "ul" : "ulnone");
    if (k.strike != c.strike) control(k.strike ? "strike" : "strike0");
    if (k.vertical != c.vertical)
        control(k.vertical < 0 ? "sub" : k.vertical > 0 ? "super" : "nosupersub");
    if (k.fg != c.fg) control("cf", k.fg);
    if (k.bg != c.bg) control("highlight", k.bg);
    c = k;
}

int Writer::fontIndex(const QString& family) {
    // Fonts are told apart by what the font table can say of their names: two families
    // that write alike would read back as one.
    QByteArray name;
    escaped(name, QStringView(family).trimmed(), nullptr);
    if (name.isEmpty() && !fonts_.isEmpty()) return 0;
    const auto it = fontIndex_.constFind(name);
    if (it != fontIndex_.constEnd()) return *it;
    const int index = int(fonts_.size());
    fonts_.append(name);
    fontIndex_.insert(name, index);
    return index;
}

int Writer::colorIndex(const QBrush& brush) {
    if (brush.style() == Qt::NoBrush) return 0;
    const QRgb rgb = brush.color().rgb();
    const auto it = colorIndex_.constFind(rgb);
    if (it != colorIndex_.constEnd()) return *it;
    colors_.append(brush.color());
    const int index = int(colors_.size()); // \cf0 is the automatic colour
    colorIndex_.insert(rgb, index);
    return index;
}

void Writer::text(QStringView s) {
    if (s.isEmpty()) return;
    if (pendingSpace_) {
        body_ += ' ';
        pendingSpace_ = false;
    }
    escaped(body_, s, &unicodeEnd_);
}

// Text when unicodeEnd is given, else a font table entry.
void Writer::escaped(QByteArray& out, QStringView s, qsizetype* unicodeEnd) {
    const bool fontName = !unicodeEnd;
    const auto plain = [fontName](char16_t c) {
        return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}' &&
               !(fontName && c == ';');
    };
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        // A run of printable ASCII goes out as it is, in one piece.
        qsizetype j = i;
        while (j < n && plain(p[j]))
            ++j;
        if (j > i) {
            // unrtf takes all text up to the next space after "\uN?" for the fallback
            // and drops it; an empty group ends the escape for every reader.
            if (unicodeEnd && *unicodeEnd == out.size() && p[i] != ' ') out += "{}";
            const qsizetype at = out.size();
            out.resize(at + (j - i));
            char* d = out.data() + at;
            for (qsizetype k = i; k < j; ++k)
                *d++ = char(p[k]);
            i = j;
            if (i == n) break;
        }
        const char16_t c = p[i++];
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (fontName && c == ';') {
            out += "\\'3b";
        } else if (fontName) {
            // A font table entry is bytes: Windows-1252 or nothing.
            const int b = windows1252Byte(c);
            if (b >= 0x80) {
                out += "\\'";
                out += hexDigits[b >> 4];
                out += hexDigits[b & 15];
            } else {
                out += '?';
            }
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == 0x2028) {
            out += "\\line ";
        } else if (c == 0x00A0) {
            out += "\\~";
        } else if (c == 0x00AD) {
            out += "\\-";
        } else if (c == 0x2011) {
            out += "\\_";
        } else if (const int b = windows1252Byte(c); b >= 0x80) {
            out += "\\'";
            out += hexDigits[b >> 4];
            out += hexDigits[b & 15];
        } else {
            out += "\\u";
            out += QByteArray::number(int(qint16(c)));
            out += '?';
            if (unicodeEnd) *unicodeEnd = out.size();
        }
    }
}

void Writer::image(const QTextImageFormat& f) {
    const QVariant res = doc_.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QByteArray data;
    QImage img;
    if (res.userType() == QMetaType::QByteArray) {
        data = res.toByteArray();
        // PNG and JPEG go out as they came in; anything else is converted to PNG.
        if (!imageFormatOf(data)) img = QImage::fromData(std::exchange(data, {}));
    } else if (res.userType() == QMetaType::QImage) {
        img = res.value<QImage>();
    } else if (res.userType() == QMetaType::QPixmap) {
        img = res.value<QPixmap>().toImage();
    }
    if (!img.isNull()) {
        QBuffer buf(&data);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
    }
    const char* format = imageFormatOf(data);
    if (!format) return;
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return;
    const qreal w = f.width() > 0 ? f.width() : size.width();
    const qreal h = f.height() > 0 ? f.height() : size.height();
    body_ += qstrcmp(format, "png") == 0 ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
    body_ += "\\picw" + QByteArray::number(size.width()) + "\\pich" +
             QByteArray::number(size.height()) + "\\picwgoal" + QByteArray::number(toTwips(w)) +
             "\\pichgoal" + QByteArray::number(toTwips(h)) + "\r\n";
    for (qsizetype i = 0; i < data.size(); ++i) {
        const uchar b = uchar(data[i]);
        body_ += hexDigits[b >> 4];
        body_ += hexDigits[b & 15];
        if (i % 64 == 63) body_ += "\r\n";
    }
    body_ += "}";
    pendingSpace_ = false;
}

} // namespace

qsizetype countPar(const QTextDocument& doc) {
    const int docEnd = std::max(doc.characterCount() - 1, 0);
    // Of the control words written only \pard and \par begin so, and every other
    // backslash stands before a character that is no "p", but for the one that escapes
    // a backslash of the text or of a font name. Without such a backslash the count is
    // that of the paragraphs and their ends, and no paragraph needs writing.
    bool backslash = doc.defaultFont().family().contains(u'\\');
    const QList<QTextFormat> formats = doc.allFormats();
    for (const QTextFormat& f : formats) {
        if (backslash) break;
        if (!f.isCharFormat()) continue;
        for (const QString& family : f.toCharFormat().fontFamilies().toStringList())
            backslash = backslash || family.contains(u'\\');
    }
    if (backslash || doc.toRawText().contains(u'\\')) return Writer(doc, 0, docEnd).countPar();
    qsizetype count = 0;
    QTextBlock b = doc.begin();
    for (bool first = true; b.isValid() && (first || b.position() < docEnd); b = b.next()) {
        const int blockEnd = b.position() + b.length() - 1;
        count += blockEnd < docEnd ? 2 : 1;
        first = false;
    }
    return count;
}

QByteArray write(const QTextDocument& doc, int from, int to) {
    const int docEnd = std::max(doc.characterCount() - 1, 0);
    from = std::clamp(from, 0, docEnd);
    to = to < 0 ? docEnd : std::clamp(to, from, docEnd);
    return Writer(doc, from, to).run();
}

} // namespace rtf
