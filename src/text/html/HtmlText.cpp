#include "text/html/HtmlText.h"

#include <QStringList>
#include <algorithm>

namespace html {

namespace {

// The named references a verse file may use: the markup characters, Latin-1 (the
// umlauts and their neighbours) and the usual typographic marks.
struct Named {
    const char* name;
    char32_t code;
};
constexpr Named NamedReferences[] = {
    {"AElig", 0xC6},    {"Aacute", 0xC1},   {"Agrave", 0xC0},   {"Auml", 0xC4},
    {"Ccedil", 0xC7},   {"Eacute", 0xC9},   {"Egrave", 0xC8},   {"Ouml", 0xD6},
    {"Uuml", 0xDC},     {"aacute", 0xE1},   {"acirc", 0xE2},    {"aelig", 0xE6},
    {"agrave", 0xE0},   {"amp", 0x26},      {"apos", 0x27},     {"auml", 0xE4},
    {"bdquo", 0x201E},  {"bull", 0x2022},   {"ccedil", 0xE7},   {"cent", 0xA2},
    {"copy", 0xA9},     {"dagger", 0x2020}, {"deg", 0xB0},      {"eacute", 0xE9},
    {"ecirc", 0xEA},    {"egrave", 0xE8},   {"euml", 0xEB},     {"euro", 0x20AC},
    {"frac12", 0xBD},   {"gt", 0x3E},       {"hellip", 0x2026}, {"iacute", 0xED},
    {"icirc", 0xEE},    {"iuml", 0xEF},     {"laquo", 0xAB},    {"ldquo", 0x201C},
    {"lsaquo", 0x2039}, {"lsquo", 0x2018},  {"lt", 0x3C},       {"mdash", 0x2014},
    {"middot", 0xB7},   {"nbsp", 0xA0},     {"ndash", 0x2013},  {"ntilde", 0xF1},
    {"oacute", 0xF3},   {"ocirc", 0xF4},    {"ouml", 0xF6},     {"para", 0xB6},
    {"pound", 0xA3},    {"quot", 0x22},     {"raquo", 0xBB},    {"rdquo", 0x201D},
    {"reg", 0xAE},      {"rsaquo", 0x203A}, {"rsquo", 0x2019},  {"sbquo", 0x201A},
    {"sect", 0xA7},     {"shy", 0xAD},      {"szlig", 0xDF},    {"thinsp", 0x2009},
    {"trade", 0x2122},  {"uacute", 0xFA},   {"ucirc", 0xFB},    {"ugrave", 0xF9},
    {"uuml", 0xFC},     {"yen", 0xA5},
};

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isHtmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

QString fromCode(char32_t code) {
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
    return QString::fromUcs4(&code, 1);
}

// Tags of the blocks a browser sets on lines of their own.
bool breaksLine(QStringView name) {
    static const char* const Blocks[] = {"p",  "div", "h1", "h2", "h3",    "h4",        "h5",
                                         "h6", "li",  "tr", "hr", "table", "blockquote"};
    return std::any_of(std::begin(Blocks), std::end(Blocks), [&](const char* block) {
        return name.compare(QLatin1String(block), Qt::CaseInsensitive) == 0;
    });
}

// Tags whose content is no text.
bool hidesContent(QStringView name) {
    return name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0;
}

// The end of the tag that starts at `from` ("<"): the index after its ">", quoted
// attribute values passed over; the text's end when it is never closed.
qsizetype tagEnd(QStringView text, qsizetype from) {
    QChar quote;
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return text.size();
}

// Collects text with white space collapsed and line breaks kept.
class Lines {
  public:
    void addText(QStringView text) {
        for (QChar c : text) {
            if (isHtmlSpace(c)) {
                m_space = true;
                continue;
            }
            if (m_space && !m_line.isEmpty()) m_line += u' ';
            m_space = false;
            m_line += c;
        }
    }
    void addDecoded(const QString& text) {
        // A decoded reference is text as it is: "&nbsp;" is no space to collapse.
        if (m_space && !m_line.isEmpty()) m_line += u' ';
        m_space = false;
        m_line += text;
    }
    // A line break ends the line even when it is empty; a block only ends a line that
    // holds text, so "<br><p>" gives no empty line but "<br><br>" does.
    void endBlock() {
        if (!m_line.trimmed().isEmpty()) breakLine();
    }
    void breakLine() {
        m_lines << m_line.trimmed();
        m_line.clear();
        m_space = false;
    }
    QString finish() {
        breakLine();
        QStringList kept;
        for (const QString& line : std::as_const(m_lines)) {
            if (line.isEmpty() && (kept.isEmpty() || kept.last().isEmpty())) continue;
            kept << line;
        }
        while (!kept.isEmpty() && kept.last().isEmpty())
            kept.removeLast();
        return kept.join(u'\n');
    }

  private:
    QStringList m_lines;
    QString m_line;
    bool m_space = false;
};

} // namespace

Reference decodeReference(QStringView text) {
    if (text.size() < 3 || text[0] != u'&') return {};
    if (text[1] == u'#') {
        const bool hex = text.size() > 2 && (text[2] == u'x' || text[2] == u'X');
        qsizetype i = hex ? 3 : 2;
        char32_t code = 0;
        const qsizetype digitsFrom = i;
        for (; i < text.size(); ++i) {
            const QChar c = text[i];
            int digit = -1;
            if (isAsciiDigit(c))
                digit = c.unicode() - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                digit = c.unicode() - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                digit = c.unicode() - u'A' + 10;
            if (digit < 0) break;
            // Past the last code point the value only has to stay out of range.
            if (code <= 0x10FFFF) code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        }
        if (i == digitsFrom || i >= text.size() || text[i] != u';') return {};
        return {fromCode(code), i + 1};
    }
    qsizetype i = 1;
    while (i < text.size() && (isAsciiLetter(text[i]) || isAsciiDigit(text[i])))
        ++i;
    if (i == 1 || i >= text.size() || text[i] != u';') return {};
    const QStringView name = text.sliced(1, i - 1);
    for (const Named& n : NamedReferences)
        if (name == QLatin1String(n.name)) return {fromCode(n.code), i + 1};
    return {};
}

QString plainText(QStringView html) {
    Lines lines;
    qsizetype i = 0;
    qsizetype textFrom = 0;
    const auto flushText = [&](qsizetype to) {
        if (to > textFrom) lines.addText(html.sliced(textFrom, to - textFrom));
    };
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == u'&') {
            const Reference ref = decodeReference(html.sliced(i));
            if (ref.length > 0) {
                flushText(i);
                lines.addDecoded(ref.text);
                i += ref.length;
                textFrom = i;
                continue;
            }
            ++i;
            continue;
        }
        const QChar next = i + 1 < html.size() ? html[i + 1] : QChar();
        if (c != u'<' || !(isAsciiLetter(next) || next == u'/' || next == u'!' || next == u'?')) {
            ++i;
            continue;
        }
        flushText(i);
        if (html.sliced(i).startsWith(QLatin1String("<!--"))) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? html.size() : end + 3;
            textFrom = i;
            continue;
        }
        const qsizetype end = tagEnd(html, i);
        const qsizetype nameFrom = i + (next == u'/' ? 2 : 1);
        qsizetype nameTo = nameFrom;
        while (nameTo < end && (isAsciiLetter(html[nameTo]) || isAsciiDigit(html[nameTo])))
            ++nameTo;
        const QStringView name = html.sliced(nameFrom, nameTo - nameFrom);
        i = end;
        if (name.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0)
            lines.breakLine();
        else if (breaksLine(name))
            lines.endBlock();
        if (next != u'/' && hidesContent(name)) {
            // Up to the matching end tag; its content is code, not text.
            const QString close = QStringLiteral("</") + name.toString();
            const qsizetype closeAt = html.indexOf(close, i, Qt::CaseInsensitive);
            i = closeAt < 0 ? html.size() : tagEnd(html, closeAt);
        }
        textFrom = i;
    }
    flushText(html.size());
    return lines.finish();
}

} // namespace html
