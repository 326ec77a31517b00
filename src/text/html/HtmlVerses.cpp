// HTML verse files through gumbo, an HTML5 parser whose tree construction follows the
// HTML standard as browsers do: what a browser makes of mistyped, unclosed or
// half-written HTML is what this reader makes of it.
//
// Gumbo builds the whole tree of what it is given, and its tree costs many times the
// text. A file is therefore parsed in pieces: the bytes are cut before a block start
// tag (outside comments, scripts, preformatted text and tables), where a browser
// would close the verse before anyway, every PieceBytes or so. A cut also falls where
// the elements left open grow too deep, so that gumbo's recursive tree destruction and
// its scope searches stay short whatever the input.
#include "text/html/HtmlVerses.h"

#include <gumbo.h>

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <deque>
#include <future>
#include <iterator>
#include <memory>

#include "text/Encoding.h"

namespace html {
namespace {

// Below this a file is one piece.
constexpr qint64 PieceBytes = 1 << 20;
// A piece is cut at a block tag inside an inline element (or a table) only past this,
// at any tag past HardBytes, anywhere past HardBytes + PieceBytes.
constexpr qint64 LooseBytes = 2 * PieceBytes;
constexpr qint64 HardBytes = 4 * PieceBytes;
// Elements left open (not counting those whose end tag may be left out): past
// MaxOpen a piece is cut at the next block tag, past twice that at the next tag.
constexpr int MaxOpen = 128;
// The bytes read from a device at a time.
constexpr qint64 ReadBytes = 1 << 20;
// The cancel is asked after so many verses.
constexpr int VersesPerAsk = 64;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}
bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool startsWithNoCase(QByteArrayView text, qsizetype at, const char* word) {
    const qsizetype n = qsizetype(std::strlen(word));
    if (at + n > text.size()) return false;
    for (qsizetype i = 0; i < n; ++i)
        if (lowerAscii(text[at + i]) != word[i]) return false;
    return true;
}

// ---------------------------------------------------------------------------------
// Encodings

struct Bom {
    FileEncoding encoding;
    int length;
};
std::optional<Bom> byteOrderMark(QByteArrayView b) {
    if (b.size() >= 3 && uchar(b[0]) == 0xEF && uchar(b[1]) == 0xBB && uchar(b[2]) == 0xBF)
        return Bom{FileEncoding::Utf8, 3};
    if (b.size() >= 2 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xFE)
        return Bom{FileEncoding::Utf16LE, 2};
    if (b.size() >= 2 && uchar(b[0]) == 0xFE && uchar(b[1]) == 0xFF)
        return Bom{FileEncoding::Utf16BE, 2};
    return std::nullopt;
}

// A charset label as browsers map it; nothing for labels this reader does not know.
std::optional<FileEncoding> encodingOfLabel(QByteArray label) {
    label = label.trimmed().toLower();
    if (label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8")
        return FileEncoding::Utf8;
    // A document that declares UTF-16 in a <meta> cannot be UTF-16 (the declaration
    // was readable as ASCII): browsers take UTF-8.
    if (label.startsWith("utf-16") || label == "unicode") return FileEncoding::Utf8;
    static const char* const Latin[] = {
        "windows-1252", "cp1252",      "x-cp1252",    "iso-8859-1", "iso8859-1",  "iso_8859-1",
        "latin1",       "l1",          "us-ascii",    "ascii",      "iso-ir-100", "cp819",
        "ibm819",       "csisolatin1", "iso-8859-15", "iso8859-15", "latin-9",    "l9"};
    for (const char* name : Latin)
        if (label == name) return FileEncoding::Windows1252;
    return std::nullopt;
}

// The value after "charset" and "=" in `text` from `at`, unquoted.
QByteArray charsetValue(QByteArrayView text, qsizetype at) {
    at += 7;
    while (at < text.size() && isAsciiSpace(text[at]))
        ++at;
    if (at >= text.size() || text[at] != '=') return {};
    ++at;
    while (at < text.size() && isAsciiSpace(text[at]))
        ++at;
    char quote = 0;
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) quote = text[at++];
    const qsizetype from = at;
    while (at < text.size() && text[at] != quote && text[at] != ';' && text[at] != '>' &&
           (quote || !isAsciiSpace(text[at])) && text[at] != '"' && text[at] != '\'')
        ++at;
    return text.sliced(from, at - from).toByteArray();
}

// The charset of the first <meta> that names one, as a browser's prescan finds it.
std::optional<FileEncoding> metaCharset(QByteArrayView head) {
    qsizetype at = 0;
    while (at < head.size()) {
        const qsizetype lt = head.indexOf('<', at);
        if (lt < 0) return std::nullopt;
        if (startsWithNoCase(head, lt, "<!--")) {
            const qsizetype end = head.indexOf("-->", lt + 4);
            if (end < 0) return std::nullopt;
            at = end + 3;
            continue;
        }
        if (startsWithNoCase(head, lt, "<body")) return std::nullopt;
        qsizetype gt = head.indexOf('>', lt);
        if (gt < 0) gt = head.size();
        if (startsWithNoCase(head, lt, "<meta") && lt + 5 < head.size() &&
            (isAsciiSpace(head[lt + 5]) || head[lt + 5] == '/')) {
            const QByteArrayView tag = head.sliced(lt, gt - lt);
            for (qsizetype i = 0; i + 7 <= tag.size(); ++i) {
                if (!startsWithNoCase(tag, i, "charset")) continue;
                if (auto e = encodingOfLabel(charsetValue(tag, i))) return e;
            }
        }
        at = gt + 1;
    }
    return std::nullopt;
}

// Windows-1252's letters at 0x80-0x9F; the five holes keep their C1 code points, as
// browsers decode them.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// ---------------------------------------------------------------------------------
// The text gumbo reads: UTF-8, with where each of its bytes came from in the file.

class WorkText {
  public:
    explicit WorkText(FileEncoding encoding) : m_encoding(encoding) {}

    // Appends the next bytes of the file (starting at file offset `at`). Bytes that
    // end in the middle of a UTF-16 unit wait for the next call.
    void feed(QByteArrayView bytes, qint64 at) {
        if (m_encoding == FileEncoding::Utf8) {
            if (m_text.isEmpty()) m_base = at;
            m_text.append(bytes);
            return;
        }
        if (m_encoding == FileEncoding::Windows1252) {
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                const uchar b = uchar(bytes[i]);
                const qsizetype before = m_text.size();
                if (b < 0x80)
                    m_text.append(char(b));
                else
                    appendUtf8(m_text, b < 0xA0 ? Cp1252High[b - 0x80] : char32_t(b));
                m_from.insert(m_from.end(), size_t(m_text.size() - before), at + i);
            }
            return;
        }
        // UTF-16: the bytes left over from the last call first.
        qsizetype i = 0;
        qint64 unitAt = at - m_pending.size();
        QByteArray joined;
        QByteArrayView in = bytes;
        if (!m_pending.isEmpty()) {
            joined = m_pending + bytes.toByteArray();
            in = joined;
            m_pending.clear();
        }
        const bool le = m_encoding == FileEncoding::Utf16LE;
        auto unit = [&](qsizetype k) -> char16_t {
            const uchar a = uchar(in[k]), b = uchar(in[k + 1]);
            return le ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
        };
        while (i + 1 < in.size()) {
            char16_t u = unit(i);
            char32_t c = u;
            qsizetype units = 1;
            if (QChar::isHighSurrogate(u)) {
                if (i + 3 >= in.size()) break; // its pair comes with the next bytes
                const char16_t low = unit(i + 2);
                if (QChar::isLowSurrogate(low)) {
                    c = QChar::surrogateToUcs4(u, low);
                    units = 2;
                } else {
                    c = 0xFFFD;
                }
            } else if (QChar::isLowSurrogate(u)) {
                c = 0xFFFD;
            }
            const qsizetype before = m_text.size();
            appendUtf8(m_text, c);
            m_from.insert(m_from.end(), size_t(m_text.size() - before), unitAt + i);
            i += 2 * units;
        }
        m_pending = in.sliced(i).toByteArray();
    }
    // The end of the file: a lone byte left over is a broken unit.
    void finish(qint64 fileEnd) {
        if (m_pending.isEmpty()) return;
        const qsizetype before = m_text.size();
        appendUtf8(m_text, 0xFFFD);
        m_from.insert(m_from.end(), size_t(m_text.size() - before), fileEnd - m_pending.size());
        m_pending.clear();
    }

    QByteArrayView text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    // The file offset of byte `i` of the text (the size gives the end of the text).
    qint64 fileOffset(qsizetype i) const {
        if (m_encoding == FileEncoding::Utf8) return m_base + i;
        if (i < qsizetype(m_from.size())) return m_from[size_t(i)];
        return m_end;
    }
    void setEnd(qint64 end) { m_end = end; }
    // Drops the first `n` bytes of the text.
    void drop(qsizetype n) {
        if (m_encoding == FileEncoding::Utf8) {
            m_base += n;
        } else {
            m_from.erase(m_from.begin(), m_from.begin() + n);
        }
        m_text.remove(0, n);
    }

  private:
    FileEncoding m_encoding;
    QByteArray m_text;
    qint64 m_base = 0;          // UTF-8: the file offset of the text's first byte
    std::vector<qint64> m_from; // otherwise: the file offset of each byte
    qint64 m_end = 0;           // the file offset after the text, once known
    QByteArray m_pending;
};

// ---------------------------------------------------------------------------------
// Where a file may be cut into pieces: a light tokenizer that knows comments, raw text
// elements, preformatted text, tables and how many elements are left open.

template <std::size_t N> bool isOneOf(QByteArrayView n, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names),
                       [n](const char* name) { return n == QByteArrayView(name); });
}

bool isBlockName(QByteArrayView n) {
    static const char* const Names[] = {
        "p",      "div",        "h1",      "h2",      "h3",       "h4",      "h5",     "h6",
        "li",     "ul",         "ol",      "dl",      "dt",       "dd",      "table",  "blockquote",
        "hr",     "center",     "address", "section", "article",  "aside",   "header", "footer",
        "nav",    "main",       "figure",  "form",    "fieldset", "details", "menu",   "dir",
        "hgroup", "figcaption", "summary", "dialog",  "br"};
    return isOneOf(n, Names);
}
// Elements whose content is not cut: raw text, or text a browser shows as it stands.
bool isRawName(QByteArrayView n) {
    static const char* const Names[] = {"script", "style",   "textarea", "title",    "xmp",
                                        "iframe", "noembed", "noframes", "noscript", "template",
                                        "pre",    "listing", "plaintext"};
    return isOneOf(n, Names);
}
// Elements that are never left open in a way that counts: void elements and those
// whose end tag may be left out.
bool opensNothing(QByteArrayView n) {
    static const char* const Names[] = {
        "area",   "base",     "br",       "col",    "embed", "hr",    "img",      "input",
        "link",   "meta",     "param",    "source", "track", "wbr",   "p",        "li",
        "dt",     "dd",       "tr",       "td",     "th",    "tbody", "thead",    "tfoot",
        "option", "optgroup", "colgroup", "html",   "head",  "body",  "basefont", "bgsound",
        "keygen", "image",    "frame",    "isindex"};
    return isOneOf(n, Names);
}
bool isFormattingName(QByteArrayView n) {
    static const char* const Names[] = {"a",  "b",    "big",  "code",  "em",     "font",
                                        "i",  "nobr", "s",    "small", "strike", "strong",
                                        "tt", "u",    "span", "sub",   "sup"};
    return isOneOf(n, Names);
}

class CutFinder {
  public:
    // Looks at the text from where it stopped last up to its end, and returns the
    // first place where the piece that began at `pieceStart` is to be cut, or -1.
    qsizetype next(QByteArrayView text, qsizetype pieceStart) {
        const qsizetype end = text.size();
        while (m_pos < end) {
            const char c = text[m_pos];
            switch (m_state) {
            case State::Text:
                if (c == '<') {
                    m_mark = m_pos;
                    m_state = State::Open;
                } else if (m_pos - pieceStart >= HardBytes + PieceBytes) {
                    return cutHere(m_pos, text);
                }
                break;
            case State::Open:
                if (c == '!') {
                    m_state = State::Bang;
                } else if (c == '/') {
                    m_state = State::EndOpen;
                } else if (c == '?') {
                    m_state = State::Bogus;
                } else if (isAsciiAlpha(c)) {
                    m_name.clear();
                    m_name.append(lowerAscii(c));
                    m_state = State::Name;
                } else {
                    m_state = State::Text;
                    continue; // the character again, as text
                }
                break;
            case State::Bang:
                m_state = c == '-' ? State::BangDash : State::Bogus;
                break;
            case State::BangDash:
                if (c == '-') {
                    m_state = State::Comment;
                    m_dashes = 0;
                    m_commentChars = 0;
                } else {
                    m_state = State::Bogus;
                }
                break;
            case State::Comment:
                if (c == '-') {
                    ++m_dashes;
                } else if (c == '>' && (m_dashes >= 2 || m_commentChars == m_dashes)) {
                    m_state = State::Text;
                } else {
                    m_dashes = 0;
                }
                ++m_commentChars;
                if (m_pos - pieceStart >= HardBytes + PieceBytes) return cutHere(m_pos, text);
                break;
            case State::Bogus:
                if (c == '>') m_state = State::Text;
                break;
            case State::EndOpen:
                if (isAsciiAlpha(c)) {
                    m_name.clear();
                    m_name.append(lowerAscii(c));
                    m_state = State::EndName;
                } else {
                    m_state = c == '>' ? State::Text : State::Bogus;
                }
                break;
            case State::EndName:
                if (isAsciiSpace(c) || c == '/' || c == '>') {
                    endTag();
                    m_state = c == '>' ? State::Text : State::Bogus;
                } else if (m_name.size() < 16) {
                    m_name.append(lowerAscii(c));
                }
                break;
            case State::Name:
                if (isAsciiSpace(c) || c == '/' || c == '>') {
                    // The decision is taken at the tag's "<", before the tag counts.
                    const qsizetype cut = startTag(m_mark, pieceStart);
                    m_slash = c == '/';
                    if (c == '>') {
                        tagDone();
                    } else {
                        m_state = State::Attributes;
                        m_quote = 0;
                    }
                    if (cut >= 0) {
                        ++m_pos;
                        return cut;
                    }
                } else if (m_name.size() < 16) {
                    m_name.append(lowerAscii(c));
                }
                break;
            case State::Attributes:
                if (m_quote) {
                    if (c == m_quote) m_quote = 0;
                } else if (c == '"' || c == '\'') {
                    m_quote = c;
                } else if (c == '>') {
                    tagDone();
                }
                if (!m_quote && c != '>' && !isAsciiSpace(c)) m_slash = c == '/';
                if (m_pos - pieceStart >= HardBytes + PieceBytes) return cutHere(m_pos, text);
                break;
            case State::Raw:
                // Looking for "</" and the element's name.
                if (c == '<') {
                    m_matched = 1;
                } else if (m_matched == 1 && c == '/') {
                    m_matched = 2;
                } else if (m_matched >= 2 && m_matched - 2 < m_raw.size() &&
                           lowerAscii(c) == m_raw[m_matched - 2]) {
                    if (++m_matched - 2 == m_raw.size()) {
                        m_state = State::Text;
                        m_matched = 0;
                    }
                } else {
                    m_matched = 0;
                }
                if (m_pos - pieceStart >= HardBytes + PieceBytes) return cutHere(m_pos, text);
                break;
            }
            ++m_pos;
        }
        return -1;
    }

    // What the next piece must start with so that gumbo reads its start as the file
    // has it there (inside a comment or a raw text element), when the cut was forced.
    QByteArray reopener() const { return m_reopen; }
    // The text was dropped up to `n`: positions move.
    void shift(qsizetype n) {
        m_pos -= n;
        m_mark -= n;
    }

  private:
    enum class State {
        Text,
        Open,
        Bang,
        BangDash,
        Comment,
        Bogus,
        EndOpen,
        EndName,
        Name,
        Attributes,
        Raw
    };

    // A cut in the middle of anything: the next piece starts in the same state.
    qsizetype cutHere(qsizetype at, QByteArrayView text) {
        // Never inside a UTF-8 sequence.
        while (at > 0 && (uchar(text[at]) & 0xC0) == 0x80)
            --at;
        m_reopen.clear();
        if (m_state == State::Comment) {
            m_reopen = "<!--";
        } else if (m_state == State::Raw) {
            m_reopen = "<" + (m_raw == "\x01" ? QByteArray("plaintext") : m_raw) + ">";
        } else if (m_state != State::Text) {
            m_state = State::Text; // a tag cut in two: its rest is read as text
        }
        m_pos = at;
        m_open = 0;
        m_inline = 0;
        return at;
    }

    qsizetype startTag(qsizetype at, qsizetype pieceStart) {
        m_reopen.clear();
        const qsizetype length = at - pieceStart;
        const bool block = isBlockName(m_name);
        qsizetype cut = -1;
        if (length > 0) {
            if (block && m_table == 0 &&
                ((length >= PieceBytes && m_inline == 0) || length >= LooseBytes ||
                 m_open >= MaxOpen))
                cut = at;
            else if (block && (m_open >= MaxOpen || length >= HardBytes))
                cut = at;
            else if (m_open >= 2 * MaxOpen || length >= HardBytes)
                cut = at;
        }
        if (cut >= 0) {
            m_open = 0;
            m_inline = 0;
            m_table = 0;
        }
        if (m_name == "table") ++m_table;
        if (!opensNothing(m_name)) ++m_open;
        if (isFormattingName(m_name)) ++m_inline;
        m_raw = isRawName(m_name) ? m_name : QByteArray();
        return cut;
    }
    void tagDone() {
        if (xhtml && m_slash) m_raw.clear(); // "<title/>" is an empty element in XHTML
        if (!m_raw.isEmpty()) {
            m_state = State::Raw;
            m_matched = 0;
            if (m_raw == "plaintext") m_raw = "\x01"; // never ends
        } else {
            m_state = State::Text;
        }
    }
    void endTag() {
        if (m_name == "table" && m_table > 0) --m_table;
        if (!opensNothing(m_name) && m_open > 0) --m_open;
        if (isFormattingName(m_name) && m_inline > 0) --m_inline;
    }

  public:
    bool xhtml = false;

  private:
    State m_state = State::Text;
    bool m_slash = false; // the tag so far ends in "/"
    qsizetype m_pos = 0;
    qsizetype m_mark = 0;
    QByteArray m_name;
    QByteArray m_raw;
    QByteArray m_reopen;
    char m_quote = 0;
    int m_dashes = 0;
    qsizetype m_commentChars = 0;
    qsizetype m_matched = 0;
    int m_open = 0;
    int m_inline = 0;
    int m_table = 0;
};

// ---------------------------------------------------------------------------------
// Verses from a parsed piece.

struct RawVerse {
    QByteArrayView html; // UTF-8
    QByteArrayView text; // UTF-8
    qint64 start = 0;    // offsets in the parsed text
    qint64 end = 0;
};

enum class Kind { Skip, Block, Inline, Unwrap, LineBreak, Rule };

// What an element's own style attribute says of its display: hidden, a block, or
// nothing of that.
std::optional<Kind> displayOf(const GumboElement& e) {
    const GumboAttribute* style = gumbo_get_attribute(&e.attributes, "style");
    if (!style) return std::nullopt;
    const QByteArrayView value(style->value);
    qsizetype at = 0;
    std::optional<Kind> kind;
    while ((at = value.indexOf("display", at)) >= 0) {
        at += 7;
        qsizetype k = at;
        while (k < value.size() && isAsciiSpace(value[k]))
            ++k;
        if (k >= value.size() || value[k] != ':') continue;
        ++k;
        while (k < value.size() && isAsciiSpace(value[k]))
            ++k;
        if (startsWithNoCase(value, k, "none"))
            kind = Kind::Skip;
        else if (startsWithNoCase(value, k, "block") || startsWithNoCase(value, k, "list-item") ||
                 startsWithNoCase(value, k, "table") || startsWithNoCase(value, k, "flex") ||
                 startsWithNoCase(value, k, "grid"))
            kind = Kind::Block;
        else if (startsWithNoCase(value, k, "inline"))
            kind = Kind::Inline;
        else
            kind.reset();
    }
    return kind;
}

Kind tagKindOf(const GumboNode* node);

Kind kindOf(const GumboNode* node) {
    const Kind kind = tagKindOf(node);
    if (kind == Kind::Skip || kind == Kind::LineBreak || kind == Kind::Rule) return kind;
    const GumboElement& e = node->v.element;
    if (e.tag == GUMBO_TAG_HTML || e.tag == GUMBO_TAG_BODY) return kind;
    return displayOf(e).value_or(kind);
}

Kind tagKindOf(const GumboNode* node) {
    const GumboElement& e = node->v.element;
    if (e.tag_namespace != GUMBO_NAMESPACE_HTML) return Kind::Skip;
    switch (e.tag) {
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_DATALIST:
    case GUMBO_TAG_META:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_MAP:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_COLGROUP:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_RP:
        return Kind::Skip;
    case GUMBO_TAG_BR:
        return Kind::LineBreak;
    case GUMBO_TAG_HR:
        return Kind::Rule;
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_OPTGROUP:
    case GUMBO_TAG_OPTION:
    case GUMBO_TAG_MULTICOL:
    case GUMBO_TAG_MARQUEE:
        return Kind::Block;
    case GUMBO_TAG_UNKNOWN:
        return Kind::Unwrap;
    default:
        return Kind::Inline;
    }
}

// How a block's verse is wrapped: in its own tag, in a <div> with its presentation
// attributes (list items, cells and the sectioning elements), or not at all (the body
// and the elements that only hold other blocks).
enum class Wrap { Own, Div, None };
Wrap wrapOf(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
        return Wrap::Own;
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TR:
        return Wrap::None;
    default:
        return Wrap::Div;
    }
}
bool keepsWhiteSpace(GumboTag tag) {
    return tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_XMP ||
           tag == GUMBO_TAG_PLAINTEXT;
}
bool isVoid(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_IMAGE:
    case GUMBO_TAG_WBR:
    case GUMBO_TAG_SPACER:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_KEYGEN:
        return true;
    default:
        return false;
    }
}

void appendEscaped(QByteArray& out, const char* s, size_t n, bool attribute) {
    size_t plain = 0; // the start of the characters not yet written
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        const char* escape = nullptr;
        size_t length = 1;
        if (c == '&')
            escape = "&amp;";
        else if (c == '<' && !attribute)
            escape = "&lt;";
        else if (c == '>' && !attribute)
            escape = "&gt;";
        else if (c == '"' && attribute)
            escape = "&quot;";
        else if (uchar(c) == 0xC2 && i + 1 < n && uchar(s[i + 1]) == 0xA0)
            escape = "&nbsp;", length = 2;
        if (!escape) continue;
        out.append(s + plain, qsizetype(i - plain));
        out.append(escape);
        i += length - 1;
        plain = i + 1;
    }
    out.append(s + plain, qsizetype(n - plain));
}

bool isPresentationAttribute(const char* name) {
    static const char* const Names[] = {"style", "class", "align", "dir", "lang", "title"};
    for (const char* n : Names)
        if (std::strcmp(n, name) == 0) return true;
    return false;
}

void appendStartTag(QByteArray& out, const char* name, const GumboElement& e,
                    bool onlyPresentation) {
    out.append('<');
    out.append(name);
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
        if (onlyPresentation && !isPresentationAttribute(a->name)) continue;
        out.append(' ');
        out.append(a->name);
        out.append("=\"");
        appendEscaped(out, a->value, std::strlen(a->value), true);
        out.append('"');
    }
    out.append('>');
}

qint64 startTagEnd(const GumboNode* n) {
    const GumboElement& e = n->v.element;
    return qint64(e.start_pos.offset + e.original_tag.length);
}
qint64 endTagEnd(const GumboNode* n) {
    const GumboElement& e = n->v.element;
    return e.original_end_tag.length ? qint64(e.end_pos.offset + e.original_end_tag.length) : -1;
}

// Walks the tree of one piece without recursion and hands over each verse.
class VerseWalker {
  public:
    VerseWalker(bool wantHtml, const std::function<bool(const RawVerse&)>& onVerse)
        : m_wantHtml(wantHtml), m_onVerse(onVerse) {}

    // False when the receiver stopped.
    bool walk(const GumboNode* root) {
        struct Step {
            const GumboNode* node;
            unsigned next; // the next child to visit
        };
        std::vector<Step> stack;
        m_frames.clear();
        m_frames.push_back(Frame{nullptr, Wrap::None, {}, false});
        m_pendingStart = -1;
        m_lastEnd = 0;
        resetRun();
        stack.push_back(Step{root, 0});
        enter(root);
        while (!stack.empty() && !m_stopped) {
            Step& top = stack.back();
            const GumboVector* children = childrenOf(top.node);
            if (!children || top.next >= children->length) {
                const GumboNode* done = top.node;
                stack.pop_back();
                leave(done);
                continue;
            }
            const auto* child = static_cast<const GumboNode*>(children->data[top.next++]);
            if (closedDetails(top.node) && !isSummary(child)) continue; // hidden
            if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE) {
                if (enter(child)) stack.push_back(Step{child, 0});
            } else {
                text(child);
            }
        }
        if (!m_stopped) flush();
        return !m_stopped;
    }

  private:
    struct Open {
        QByteArray start;
        const char* name;
    };
    struct Frame {
        const GumboNode* block;
        Wrap wrap;
        std::vector<Open> inlines; // inline elements open inside this block
        bool keepSpace;
    };

    // A <details> element shows only its summary until it is opened.
    static bool closedDetails(const GumboNode* n) {
        return n->type == GUMBO_NODE_ELEMENT && n->v.element.tag == GUMBO_TAG_DETAILS &&
               !gumbo_get_attribute(&n->v.element.attributes, "open");
    }
    static bool isSummary(const GumboNode* n) {
        return n->type == GUMBO_NODE_ELEMENT && n->v.element.tag == GUMBO_TAG_SUMMARY;
    }

    static const GumboVector* childrenOf(const GumboNode* n) {
        if (n->type == GUMBO_NODE_DOCUMENT) return &n->v.document.children;
        if (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE)
            return &n->v.element.children;
        return nullptr;
    }

    void note(qint64 start, qint64 end) {
        if (m_pendingStart < 0) m_pendingStart = start;
        if (end > m_lastEnd) m_lastEnd = end;
    }

    // True when the children are to be visited (leave() is then called later).
    bool enter(const GumboNode* n) {
        if (n->type == GUMBO_NODE_DOCUMENT) return true;
        const GumboElement& e = n->v.element;
        const Kind kind = kindOf(n);
        switch (kind) {
        case Kind::Skip:
            if (e.original_tag.length) note(e.start_pos.offset, startTagEnd(n));
            if (const qint64 end = endTagEnd(n); end > m_lastEnd) m_lastEnd = end;
            return false;
        case Kind::LineBreak:
            note(e.start_pos.offset, startTagEnd(n));
            flush();
            return false;
        case Kind::Rule:
            flush();
            note(e.start_pos.offset, startTagEnd(n));
            m_pendingStart = -1;
            return false;
        case Kind::Block: {
            flush();
            m_frames.push_back(
                Frame{n, wrapOf(e.tag), {}, m_frames.back().keepSpace || keepsWhiteSpace(e.tag)});
            m_pendingStart = e.start_pos.offset;
            if (const qint64 end = startTagEnd(n); end > m_lastEnd) m_lastEnd = end;
            return true;
        }
        case Kind::Unwrap:
            note(e.start_pos.offset, startTagEnd(n));
            return true;
        case Kind::Inline: {
            note(e.start_pos.offset, startTagEnd(n));
            const char* name = gumbo_normalized_tagname(e.tag);
            if (isVoid(e.tag)) {
                startRun();
                // The blank before a picture is written before it; the text, which
                // has no picture, keeps it for its next word.
                if (m_wantHtml) {
                    if (m_htmlSpace) m_html.append(' ');
                    appendStartTag(m_html, name, e, false);
                }
                m_htmlSpace = false;
                m_content = true;
                return false;
            }
            Open open{{}, name};
            if (m_wantHtml) appendStartTag(open.start, name, e, false);
            if (m_running && m_wantHtml) {
                flushSpace();
                m_html.append(open.start);
            }
            m_frames.back().inlines.push_back(std::move(open));
            return true;
        }
        }
        return true;
    }

    void leave(const GumboNode* n) {
        if (n->type == GUMBO_NODE_DOCUMENT) return;
        const GumboElement& e = n->v.element;
        const qint64 end = endTagEnd(n);
        switch (kindOf(n)) {
        case Kind::Block:
            if (end > m_lastEnd) m_lastEnd = end;
            flush();
            if (m_frames.size() > 1) m_frames.pop_back();
            m_pendingStart = -1;
            return;
        case Kind::Inline: {
            if (end >= 0) note(e.end_pos.offset, end);
            auto& inlines = m_frames.back().inlines;
            if (inlines.empty()) return;
            if (m_running && m_wantHtml) {
                m_html.append("</");
                m_html.append(inlines.back().name);
                m_html.append('>');
            }
            inlines.pop_back();
            return;
        }
        default:
            if (end >= 0) note(e.end_pos.offset, end);
            return;
        }
    }

    void text(const GumboNode* n) {
        if (n->type == GUMBO_NODE_COMMENT) {
            note(n->v.text.start_pos.offset,
                 qint64(n->v.text.start_pos.offset + n->v.text.original_text.length));
            return;
        }
        const GumboText& t = n->v.text;
        note(t.start_pos.offset, qint64(t.start_pos.offset + t.original_text.length));
        const char* s = t.text;
        const size_t length = std::strlen(s);
        if (m_frames.back().keepSpace) {
            if (length == 0) return;
            startRun();
            flushSpace();
            m_text.append(s, qsizetype(length));
            if (m_wantHtml) appendEscaped(m_html, s, length, false);
            m_content = true;
            return;
        }
        size_t i = 0;
        while (i < length) {
            if (isAsciiSpace(s[i])) {
                if (m_content) m_space = m_htmlSpace = true;
                ++i;
                continue;
            }
            size_t j = i;
            while (j < length && !isAsciiSpace(s[j]))
                ++j;
            startRun();
            flushSpace();
            m_text.append(s + i, qsizetype(j - i));
            if (m_wantHtml) appendEscaped(m_html, s + i, j - i, false);
            m_content = true;
            i = j;
        }
    }

    // The run begins with the inline elements open in its block at that point.
    void startRun() {
        if (m_running) return;
        m_running = true;
        if (!m_wantHtml) return;
        for (const Open& open : m_frames.back().inlines)
            m_html.append(open.start);
    }
    void flushSpace() {
        if (m_space) m_text.append(' ');
        if (m_htmlSpace && m_wantHtml) m_html.append(' ');
        m_space = m_htmlSpace = false;
    }

    void resetRun() {
        m_html.clear();
        m_text.clear();
        m_running = false;
        m_content = false;
        m_space = false;
        m_htmlSpace = false;
    }

    // Whether anything shows: not white space of any kind, no-break spaces, soft
    // hyphens, zero-width spaces and joiners or byte-order marks.
    static bool visible(QByteArrayView text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const uchar c = uchar(text[i]);
            if (c < 0x80) {
                if (!isAsciiSpace(char(c))) return true;
                continue;
            }
            const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            char32_t cp = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : c & 0x1F;
            for (int k = 1; k <= more && i + k < text.size(); ++k)
                cp = (cp << 6) | (uchar(text[i + k]) & 0x3F);
            i += more;
            if (QChar::isSpace(cp) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200D) ||
                cp == 0x2060 || cp == 0xFEFF)
                continue;
            return true;
        }
        return false;
    }

    void flush() {
        if (m_stopped) return;
        if (m_running && visible(m_text)) {
            RawVerse verse;
            // What a browser shows: no-break spaces as blanks, none at the ends.
            if (m_text.contains('\xC2')) m_text.replace("\xC2\xA0", " ");
            QByteArrayView text = m_text;
            while (!text.isEmpty() && isAsciiSpace(text.back()))
                text.chop(1);
            while (!text.isEmpty() && isAsciiSpace(text.front()))
                text = text.sliced(1);
            verse.text = text;
            if (m_wantHtml) {
                for (auto it = m_frames.back().inlines.rbegin();
                     it != m_frames.back().inlines.rend(); ++it) {
                    m_html.append("</");
                    m_html.append(it->name);
                    m_html.append('>');
                }
                m_out.clear();
                // Inline elements around the block (a <font> around paragraphs).
                for (size_t f = 0; f + 1 < m_frames.size(); ++f)
                    for (const Open& open : m_frames[f].inlines)
                        m_out.append(open.start);
                const Frame& frame = m_frames.back();
                const char* wrapName = nullptr;
                if (frame.block && frame.wrap != Wrap::None) {
                    const GumboElement& e = frame.block->v.element;
                    wrapName = frame.wrap == Wrap::Own ? gumbo_normalized_tagname(e.tag) : "div";
                    appendStartTag(m_out, wrapName, e, frame.wrap == Wrap::Div);
                }
                m_out.append(m_html);
                if (wrapName) {
                    m_out.append("</");
                    m_out.append(wrapName);
                    m_out.append('>');
                }
                for (size_t f = m_frames.size() - 1; f-- > 0;)
                    for (auto it = m_frames[f].inlines.rbegin(); it != m_frames[f].inlines.rend();
                         ++it) {
                        m_out.append("</");
                        m_out.append(it->name);
                        m_out.append('>');
                    }
                verse.html = m_out;
            }
            verse.start = m_pendingStart < 0 ? 0 : m_pendingStart;
            verse.end = std::max(m_lastEnd, verse.start);
            if (!m_onVerse(verse)) m_stopped = true;
        }
        m_pendingStart = -1;
        resetRun();
    }

    bool m_wantHtml;
    const std::function<bool(const RawVerse&)>& m_onVerse;
    std::vector<Frame> m_frames;
    QByteArray m_html, m_text, m_out;
    bool m_running = false;   // the run has begun (its open inline elements are written)
    bool m_content = false;   // something shows in the run
    bool m_space = false;     // white space waits for the next thing that shows
    bool m_htmlSpace = false; // the same for the HTML, where a picture takes it
    qint64 m_pendingStart = -1;
    qint64 m_lastEnd = 0;
    bool m_stopped = false;
};

struct Parsed {
    GumboOutput* output;
    ~Parsed() { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

// The verses of one piece; offsets in the piece's text. False when stopped.
bool versesOfPiece(QByteArrayView text, bool wantHtml,
                   const std::function<bool(const RawVerse&)>& onVerse) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // the errors are not read: do not keep them
    Parsed parsed{gumbo_parse_with_options(&options, text.data(), size_t(text.size()))};
    VerseWalker walker(wantHtml, onVerse);
    return walker.walk(parsed.output->document);
}

// An XHTML file (as LibreOffice writes it): a browser reads it as XML, where
// "<title/>" is an empty title; an HTML parser would take all that follows for the
// title's text.
bool looksLikeXhtml(QByteArrayView text) {
    const QByteArrayView head = text.first(std::min<qsizetype>(text.size(), 1024));
    qsizetype at = 0;
    while (at < head.size() && isAsciiSpace(head[at]))
        ++at;
    return startsWithNoCase(head, at, "<?xml") || head.contains("http://www.w3.org/1999/xhtml");
}

// The raw text elements written "<name/>", each with a void element's name of the same
// length instead (one that gives no text), so that the file's offsets stay.
struct RawRename {
    const char* raw;
    const char* instead;
};
constexpr RawRename RawRenames[] = {
    {"title", "embed"},       {"style", "embed"},       {"script", "source"},
    {"iframe", "source"},     {"textarea", "basefont"}, {"noscript", "basefont"},
    {"noframes", "basefont"}, {"noembed", "bgsound"},   {"xmp", "wbr"}};
// Calls `found` with the offset of the name of each "<raw .../>" in `text`.
template <typename F> void forEachSelfClosingRawText(QByteArrayView text, F&& found) {
    for (qsizetype lt = text.indexOf('<'); lt >= 0; lt = text.indexOf('<', lt + 1)) {
        for (const RawRename& r : RawRenames) {
            const qsizetype n = qsizetype(std::strlen(r.raw));
            if (!startsWithNoCase(text, lt + 1, r.raw)) continue;
            if (lt + 1 + n >= text.size()) break;
            const char after = text[lt + 1 + n];
            if (!isAsciiSpace(after) && after != '/' && after != '>') break;
            char quote = 0;
            qsizetype k = lt + 1 + n;
            while (k < text.size() && (quote || text[k] != '>')) {
                if (quote && text[k] == quote)
                    quote = 0;
                else if (!quote && (text[k] == '"' || text[k] == '\''))
                    quote = text[k];
                ++k;
            }
            if (k < text.size() && text[k - 1] == '/') found(lt + 1, r);
            break;
        }
    }
}
bool hasSelfClosingRawText(QByteArrayView text) {
    bool any = false;
    forEachSelfClosingRawText(text, [&](qsizetype, const RawRename&) { any = true; });
    return any;
}
void emptySelfClosingRawText(QByteArray& text) {
    forEachSelfClosingRawText(QByteArray(text), [&](qsizetype at, const RawRename& r) {
        std::memcpy(text.data() + at, r.instead, std::strlen(r.instead));
    });
}

// The verses of a file, piece by piece. `read` gives the next bytes of the file
// (empty at its end). Offsets in the verses are file offsets.
// The verses of one piece, gathered (on a worker thread) to be handed over later in
// file order: their HTML and text one after the other in one block, offsets still the
// piece's.
struct PieceVerses {
    struct Verse {
        qsizetype html, htmlLength, text, textLength;
        qint64 start, end;
    };
    QByteArray bytes;
    std::vector<Verse> verses;
};
PieceVerses gatherVerses(const QByteArray& text, bool wantHtml) {
    PieceVerses out;
    const std::function<bool(const RawVerse&)> each = [&](const RawVerse& v) {
        const qsizetype html = out.bytes.size();
        out.bytes.append(v.html);
        const qsizetype textAt = out.bytes.size();
        out.bytes.append(v.text);
        out.verses.push_back({html, v.html.size(), textAt, v.text.size(), v.start, v.end});
        return true;
    };
    versesOfPiece(text, wantHtml, each);
    return out;
}

// Where the bytes of a piece came from in the file.
struct PieceMap {
    bool identity; // UTF-8: the file's own bytes from `base` on
    qint64 base;
    std::vector<qint64> from; // otherwise: the file offset of each byte
    qint64 end;               // the file offset after the piece
    qsizetype shift;          // bytes put in front of the piece (a reopener)
    qsizetype length;
    qint64 at(qint64 offset) const {
        const qsizetype i = std::clamp<qsizetype>(qsizetype(offset) - shift, 0, length);
        if (i >= length) return end;
        return identity ? base + i : from[size_t(i)];
    }
};

// The verses of a file, piece by piece. `read` gives the next bytes of the file
// (empty at its end). Offsets in the verses are file offsets. Two pieces are parsed
// at a time on worker threads while the verses of the pieces before are handed over
// here, in file order.
struct PieceReader {
    FileEncoding encoding;
    bool wantHtml;
    std::function<QByteArrayView()> read;
    const std::function<bool(const RawVerse&)>* onVerse;
    std::function<bool(qint64)> stillWanted; // with the bytes read so far

    static constexpr size_t InFlight = 2;

    struct Job {
        PieceMap map;
        std::future<PieceVerses> verses;
    };

    bool deliver(const PieceMap& map, const PieceVerses& found) {
        for (const PieceVerses::Verse& v : found.verses) {
            RawVerse mapped;
            mapped.html = QByteArrayView(found.bytes).sliced(v.html, v.htmlLength);
            mapped.text = QByteArrayView(found.bytes).sliced(v.text, v.textLength);
            mapped.start = map.at(v.start);
            mapped.end = std::max(map.at(v.end), mapped.start);
            if (!(*onVerse)(mapped)) return false;
        }
        return true;
    }

    // 1 done, 0 stopped by the receiver, -1 cancelled
    int run(qint64 skip) {
        WorkText work(encoding);
        CutFinder cuts;
        bool xhtml = false;
        bool looked = false;
        qint64 fileAt = 0;
        bool atEnd = false;
        QByteArray prefix; // a reopener put in front of the next piece
        std::deque<Job> jobs;
        // The oldest piece's verses handed over.
        const auto deliverOldest = [&]() -> bool {
            Job job = std::move(jobs.front());
            jobs.pop_front();
            return deliver(job.map, job.verses.get());
        };
        const auto takePiece = [&](qsizetype length) {
            QByteArray text = prefix + work.text().first(length).toByteArray();
            if (xhtml && hasSelfClosingRawText(text)) emptySelfClosingRawText(text);
            PieceMap map{encoding == FileEncoding::Utf8, work.fileOffset(0), {},
                         work.fileOffset(length),        prefix.size(),      length};
            if (!map.identity)
                for (qsizetype i = 0; i < length; ++i)
                    map.from.push_back(work.fileOffset(i));
            prefix = cuts.reopener();
            work.drop(length);
            cuts.shift(length);
            return std::make_pair(std::move(text), std::move(map));
        };
        const auto parsePiece = [&](qsizetype length, bool last) -> bool {
            auto [text, map] = takePiece(length);
            if (last && jobs.empty()) return deliver(map, gatherVerses(text, wantHtml));
            jobs.push_back(Job{std::move(map), std::async(std::launch::async, gatherVerses,
                                                          std::move(text), wantHtml)});
            while (jobs.size() > (last ? 0 : InFlight - 1))
                if (!deliverOldest()) return false;
            return true;
        };
        while (true) {
            if (!atEnd) {
                const QByteArrayView bytes = read();
                if (bytes.isEmpty()) {
                    atEnd = true;
                    work.finish(fileAt);
                } else {
                    qsizetype from = 0;
                    if (fileAt < skip)
                        from = qsizetype(std::min<qint64>(skip - fileAt, bytes.size()));
                    work.feed(bytes.sliced(from), fileAt + from);
                    fileAt += bytes.size();
                }
                if (!looked && (work.size() >= 1024 || atEnd)) {
                    looked = true;
                    xhtml = cuts.xhtml = looksLikeXhtml(work.text());
                }
                work.setEnd(fileAt);
            }
            for (;;) {
                const qsizetype cut = cuts.next(work.text(), 0);
                if (cut <= 0) break;
                if (!parsePiece(cut, false)) return 0;
                if (stillWanted && !stillWanted(fileAt)) return -1;
            }
            if (atEnd) {
                if (work.size() > 0 && !parsePiece(work.size(), true)) return 0;
                while (!jobs.empty())
                    if (!deliverOldest()) return 0;
                return 1;
            }
            if (stillWanted && !stillWanted(fileAt)) return -1;
        }
    }
};

QString utf8(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

HtmlVerse toVerse(const RawVerse& v) {
    return HtmlVerse{utf8(v.html), utf8(v.text), VerseSpan{v.start, v.end}};
}

qint64 bomLength(QByteArrayView head, FileEncoding encoding) {
    const auto bom = byteOrderMark(head);
    return bom && bom->encoding == encoding ? bom->length : 0;
}

// Line breaks in a line of the file: whether the line ends in one, after what shows.
bool containsNoCase(QByteArrayView text, const QByteArray& word) {
    for (qsizetype at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at + 1))
        if (startsWithNoCase(text, at, word.constData())) return true;
    return false;
}

bool endsWithLineBreak(QByteArrayView line) {
    qsizetype end = line.size();
    while (end > 0 && isAsciiSpace(line[end - 1]))
        --end;
    if (end == 0 || line[end - 1] != '>') return false;
    const qsizetype lt = line.first(end).lastIndexOf('<');
    if (lt < 0) return false;
    qsizetype at = lt + 1;
    if (at < end && line[at] == '/') ++at;
    return startsWithNoCase(line, at, "br") && (at + 2 >= end || isAsciiSpace(line[at + 2]) ||
                                                line[at + 2] == '/' || line[at + 2] == '>');
}

// Whether every element the line opens (but those whose end tag may be left out) is
// closed in the line again, and the line closes none that it did not open.
bool tagsBalanced(QByteArrayView line) {
    std::vector<QByteArray> open;
    qsizetype at = 0;
    while ((at = line.indexOf('<', at)) >= 0) {
        if (startsWithNoCase(line, at, "<!--")) {
            const qsizetype end = line.indexOf("-->", at + 4);
            if (end < 0) return false;
            at = end + 3;
            continue;
        }
        qsizetype k = at + 1;
        const bool closing = k < line.size() && line[k] == '/';
        if (closing) ++k;
        QByteArray name;
        while (k < line.size() && (isAsciiAlpha(line[k]) || (line[k] >= '0' && line[k] <= '9') ||
                                   line[k] == ':' || line[k] == '-'))
            name.append(lowerAscii(line[k++]));
        if (name.isEmpty()) {
            ++at;
            continue;
        }
        char quote = 0;
        while (k < line.size() && (quote || line[k] != '>')) {
            if (quote && line[k] == quote)
                quote = 0;
            else if (!quote && (line[k] == '"' || line[k] == '\''))
                quote = line[k];
            ++k;
        }
        if (k >= line.size()) return false; // a tag that goes on in the next line
        at = k + 1;
        if (opensNothing(name) || isRawName(name)) continue;
        if (!closing) {
            if (line[k - 1] != '/') open.push_back(name);
            continue;
        }
        if (open.empty() || open.back() != name) return false;
        open.pop_back();
    }
    return open.empty();
}

} // namespace

FileEncoding detectEncoding(QByteArrayView head, bool whole) {
    if (const auto bom = byteOrderMark(head)) return bom->encoding;
    if (const auto declared = metaCharset(head.first(std::min<qsizetype>(head.size(), 16 * 1024))))
        return *declared;
    const QByteArrayView sample = whole ? head : head.first(Encoding::completeUtf8Length(head));
    return Encoding::isValidUtf8(sample) ? FileEncoding::Utf8 : FileEncoding::Windows1252;
}

bool forEachHtmlVerse(QIODevice& file, const std::function<bool(const HtmlVerseUtf8&)>& onVerse,
                      const std::function<bool(qint64)>& stillWanted) {
    const QByteArray head = file.peek(16 * 1024);
    const FileEncoding encoding = detectEncoding(head, head.size() < 16 * 1024);
    QByteArray buffer;
    const std::function<bool(const RawVerse&)> each = [&](const RawVerse& v) {
        return onVerse(HtmlVerseUtf8{v.html, v.text, VerseSpan{v.start, v.end}});
    };
    PieceReader reader{encoding, true,
                       [&]() -> QByteArrayView {
                           buffer = file.read(ReadBytes);
                           return buffer;
                       },
                       &each, stillWanted};
    return reader.run(bomLength(head, encoding)) == 1;
}

HtmlVerseRead readHtmlVerses(QByteArrayView file,
                             const std::function<bool(qsizetype)>& stillWanted) {
    HtmlVerseRead result;
    const FileEncoding encoding = detectEncoding(file, true);
    int sinceAsk = 0;
    const std::function<bool(const RawVerse&)> each = [&](const RawVerse& v) {
        result.verses.push_back(toVerse(v));
        if (stillWanted && ++sinceAsk >= VersesPerAsk) {
            sinceAsk = 0;
            if (!stillWanted(qsizetype(result.verses.size()))) {
                result.cancelled = true;
                return false;
            }
        }
        return true;
    };
    qsizetype at = 0;
    PieceReader reader{encoding,
                       true,
                       [&]() -> QByteArrayView {
                           const qsizetype n = std::min<qsizetype>(ReadBytes, file.size() - at);
                           const QByteArrayView piece = file.sliced(at, n);
                           at += n;
                           return piece;
                       },
                       &each,
                       {}};
    if (stillWanted)
        reader.stillWanted = [&](qint64) {
            if (stillWanted(qsizetype(result.verses.size()))) return true;
            result.cancelled = true;
            return false;
        };
    if (reader.run(bomLength(file, encoding)) < 0) result.cancelled = true;
    return result;
}

bool scanHtmlVerseSpans(QIODevice& file, FileEncoding encoding,
                        const std::function<bool(const VerseSpan&)>& onVerse,
                        const std::function<bool(qint64)>& stillWanted) {
    const QByteArray head = file.peek(4);
    QByteArray buffer;
    const std::function<bool(const RawVerse&)> each = [&](const RawVerse& v) {
        return onVerse(VerseSpan{v.start, v.end});
    };
    PieceReader reader{encoding, false,
                       [&]() -> QByteArrayView {
                           buffer = file.read(ReadBytes);
                           return buffer;
                       },
                       &each, stillWanted};
    return reader.run(bomLength(head, encoding)) == 1;
}

std::optional<HtmlVerse> verseAt(QByteArrayView spanBytes, FileEncoding encoding) {
    std::optional<HtmlVerse> found;
    const std::function<bool(const RawVerse&)> each = [&](const RawVerse& v) {
        found = toVerse(v);
        return false; // the first verse of the span is its verse
    };
    bool given = false;
    PieceReader reader{encoding,
                       true,
                       [&]() -> QByteArrayView {
                           if (given) return {};
                           given = true;
                           return spanBytes;
                       },
                       &each,
                       {}};
    reader.run(bomLength(spanBytes, encoding));
    return found;
}

std::optional<HtmlVerse> wholeVerseLine(QStringView line) {
    const QByteArray bytes = line.toUtf8();
    if (!tagsBalanced(bytes)) return std::nullopt;
    // A line of inline text is whole only when a line break ends it; a block must
    // start the line.
    QByteArrayView rest = bytes;
    while (!rest.isEmpty() && isAsciiSpace(rest.front()))
        rest = rest.sliced(1);
    bool startsWithBlock = false;
    QByteArray name;
    if (rest.size() > 1 && rest[0] == '<' && isAsciiAlpha(rest[1])) {
        qsizetype k = 1;
        while (k < rest.size() && (isAsciiAlpha(rest[k]) || (rest[k] >= '0' && rest[k] <= '9')))
            name.append(lowerAscii(rest[k++]));
        startsWithBlock = isBlockName(name) && name != "br";
    }
    const bool lineBreakEnds = endsWithLineBreak(bytes);
    if (!startsWithBlock && !lineBreakEnds) return std::nullopt;
    // A block whose end tag may be left out ("<p>") is still whole only when the line
    // closes it: a word processor that wraps a long paragraph writes its start on one
    // line and its end on a later one.
    if (startsWithBlock && !lineBreakEnds && !containsNoCase(bytes, "</" + name + ">"))
        return std::nullopt;
    std::vector<HtmlVerse> verses;
    const std::function<bool(const RawVerse&)> each = [&](const RawVerse& v) {
        verses.push_back(toVerse(v));
        return verses.size() < 2;
    };
    versesOfPiece(bytes, true, each);
    if (verses.size() != 1) return std::nullopt;
    return std::move(verses.front());
}

} // namespace html
