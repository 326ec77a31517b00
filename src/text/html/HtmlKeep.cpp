/*
 * Turns a verse's HTML into one `<p>` line and adds it to a kept HTML file. `keptParagraph` parses
 * the verse with gumbo and walks the body tree. Inline elements are written back with their
 * attributes filtered, other elements give only their content, and script, style, head and similar
 * elements give nothing. `appendVerse` compares the verse's text with the verses already in the
 * file, using `readHtmlVerses` and `kept::comparable` on both sides. It then puts the paragraph
 * before the last `</body>` (or `</html>`, or at the end) and encodes the inserted text in the
 * file's own encoding.
 */
#include "text/html/HtmlKeep.h"

#include <gumbo.h>

#include <memory>

#include "text/html/HtmlVerses.h"

namespace html {
namespace {

// Frees the whole parse tree with the same default options the parse used, so `unique_ptr`
// releases it on every return.
struct GumboFree {
    void operator()(GumboOutput* output) const {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

// Elements listed here are written back with their tag; every other element is replaced by its
// children.
bool isInline(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_ABBR:
    case GUMBO_TAG_B:
    case GUMBO_TAG_BDI:
    case GUMBO_TAG_BDO:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_CITE:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_DEL:
    case GUMBO_TAG_DFN:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_I:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INS:
    case GUMBO_TAG_KBD:
    case GUMBO_TAG_MARK:
    case GUMBO_TAG_Q:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SAMP:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_TIME:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U:
    case GUMBO_TAG_VAR:
        return true;
    default:
        return false;
    }
}

// These elements and everything inside them give no output.
bool givesNoText(GumboTag tag) {
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_TEMPLATE ||
           tag == GUMBO_TAG_NOSCRIPT || tag == GUMBO_TAG_HEAD || tag == GUMBO_TAG_TITLE;
}

// Line breaks and tabs become blanks so the paragraph stays on one line. Quotes are escaped only
// inside attribute values, which are written between double quotes.
void escapeInto(QString& out, QStringView text, bool attribute) {
    for (const QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (attribute && c == u'"')
            out += QStringLiteral("&quot;");
        else if (c == u'\n' || c == u'\r' || c == u'\t')
            out += u' ';
        else
            out += c;
    }
}

// What may not travel into the user's file: scripts run by an attribute or a link.
bool keepsAttribute(const GumboAttribute& attribute) {
    // The name is lowered first, so "onClick" is dropped as well as "onclick".
    const QString name = QString::fromUtf8(attribute.name).toLower();
    if (name.startsWith(QLatin1String("on"))) return false;
    // Leading blanks and letter case are removed before the test, so " JavaScript:x()" is dropped.
    const QString value = QString::fromUtf8(attribute.value).trimmed().toLower();
    return !value.startsWith(QLatin1String("javascript:")) &&
           !value.startsWith(QLatin1String("vbscript:"));
}

void attributesInto(QString& out, const GumboElement& element) {
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        if (!keepsAttribute(*attribute)) continue;
        out += u' ';
        out += QString::fromUtf8(attribute->name);
        out += QStringLiteral("=\"");
        // The value is escaped again, because gumbo gives it with its character references already
        // decoded.
        escapeInto(out, QString::fromUtf8(attribute->value), true);
        out += u'"';
    }
}

void childrenInto(QString& out, const GumboNode* node, int depth);

void nodeInto(QString& out, const GumboNode* node, int depth) {
    // The reader gives verses of bounded depth; this is a guard, not a limit of use.
    if (depth > 256) return;
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
        // Comment nodes reach the default case and are dropped.
        escapeInto(out, QString::fromUtf8(node->v.text.text), false);
        break;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement& element = node->v.element;
        if (givesNoText(element.tag)) break;
        // A line break gives a blank, keeping the words apart on the single line.
        if (element.tag == GUMBO_TAG_BR) {
            out += u' ';
            break;
        }
        if (!isInline(element.tag)) {
            childrenInto(out, node, depth + 1);
            break;
        }
        // gumbo's normalized tag names are lower case, so "<B>" comes back as "<b>".
        const QString name = QString::fromUtf8(gumbo_normalized_tagname(element.tag));
        out += u'<' + name;
        attributesInto(out, element);
        out += u'>';
        // An image is written without children or a closing tag.
        if (element.tag == GUMBO_TAG_IMG) break;
        childrenInto(out, node, depth + 1);
        out += QStringLiteral("</") + name + u'>';
        break;
    }
    default:
        break;
    }
}

void childrenInto(QString& out, const GumboNode* node, int depth) {
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        nodeInto(out, static_cast<const GumboNode*>(children.data[i]), depth);
}

const GumboNode* bodyOf(const GumboOutput* output) {
    // Only the root's direct children are searched; if no body element is found, the result is
    // null.
    const GumboVector& children = output->root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY)
            return child;
    }
    return nullptr;
}

// Scans from the end, so the last match is returned. The bytes are lowered but `word` is not, so
// `word` must be lower case. A word longer than the bytes gives -1 at once.
qsizetype lastIndexNoCase(QByteArrayView bytes, QByteArrayView word) {
    for (qsizetype at = bytes.size() - word.size(); at >= 0; --at) {
        bool same = true;
        for (qsizetype i = 0; i < word.size() && same; ++i)
            same = QChar::toLower(uint(uchar(bytes[at + i]))) == uint(uchar(word[i]));
        if (same) return at;
    }
    return -1;
}

// Non-ASCII characters as character references: right in any ASCII-based encoding.
QByteArray asciiReferences(QStringView text) {
    QByteArray out;
    // `toUcs4` joins surrogate pairs, so a character outside the BMP becomes one reference; "ü"
    // becomes "&#252;".
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80)
            out += char(c);
        else
            out += "&#" + QByteArray::number(uint(c)) + ';';
    }
    return out;
}

QByteArray encoded(QStringView text, FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::Utf8:
        return text.toUtf8();
    case FileEncoding::Windows1252:
        return asciiReferences(text);
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE: {
        QByteArray out;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const char hi = char(u >> 8), lo = char(u & 0xff);
            // Each UTF-16 code unit is written as two bytes, low byte first for LE and high byte
            // first for BE.
            if (encoding == FileEncoding::Utf16LE) {
                out += lo;
                out += hi;
            } else {
                out += hi;
                out += lo;
            }
        }
        return out;
    }
    }
    return text.toUtf8();
}

QString comparableVerse(QStringView paragraphHtml) {
    // The paragraph is read the way a file is read, and its verses are joined by blanks, so its
    // text compares like the text of the verses already in the file.
    const QByteArray page = "<body>" + paragraphHtml.toUtf8();
    const HtmlVerseRead read = readHtmlVerses(page);
    QString text;
    for (const HtmlVerse& verse : read.verses)
        text += verse.text + u' ';
    return kept::comparable(text);
}

} // namespace

QString keptParagraph(QStringView verseHtml) {
    // The "<body>" prefix makes gumbo place the fragment in the body instead of the head.
    const QByteArray bytes = "<body>" + verseHtml.toUtf8();
    const std::unique_ptr<GumboOutput, GumboFree> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(), size_t(bytes.size())));
    QString out = QStringLiteral("<p");
    const GumboNode* body = output ? bodyOf(output.get()) : nullptr;
    // If the parse fails or no body is found, the verse gives an empty paragraph.
    if (!body) return out + QStringLiteral("></p>");
    // A verse that is one block carries that block's attributes (its alignment, its
    // style) over to the paragraph.
    const GumboVector& children = body->v.element.children;
    const GumboNode* only = nullptr;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_WHITESPACE || child->type == GUMBO_NODE_COMMENT) continue;
        // The first significant child is remembered; a second one clears it and stops the loop. So
        // `only` is set just when there is exactly one child besides whitespace and comments:
        // "<div align=center>x</div>" has one, but "<b>a</b> c" has two.
        only = only ? nullptr : child;
        if (!only) break;
    }
    QString inner;
    // Only a block element that gives text has its attributes moved to the `<p>`; otherwise the
    // body's children are written as they are.
    if (only && only->type == GUMBO_NODE_ELEMENT && !isInline(only->v.element.tag) &&
        !givesNoText(only->v.element.tag)) {
        attributesInto(out, only->v.element);
        childrenInto(inner, only, 0);
    } else {
        childrenInto(inner, body, 0);
    }
    return out + u'>' + inner.trimmed() + QStringLiteral("</p>");
}

kept::Kept appendVerse(QByteArrayView file, QStringView verseHtml) {
    const QString paragraph = keptParagraph(verseHtml);
    const QString verse = comparableVerse(paragraph);
    // A verse with no comparable text is not kept.
    if (verse.isEmpty()) return {kept::Outcome::Empty, {}};
    // An empty file is not searched; a whole new UTF-8 document is written around the paragraph.
    if (file.isEmpty()) {
        QByteArray page = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<title>Gemerkte Verse</title>\n</head>\n<body>\n";
        page += paragraph.toUtf8();
        page += "\n</body>\n</html>\n";
        return {kept::Outcome::Added, page};
    }
    FileEncoding encoding = detectEncoding(file, true);
    // A <meta> that says UTF-16 in a file without its mark means UTF-8, as in browsers.
    if ((encoding == FileEncoding::Utf16LE || encoding == FileEncoding::Utf16BE) &&
        !file.startsWith("\xff\xfe") && !file.startsWith("\xfe\xff"))
        encoding = FileEncoding::Utf8;
    const bool wide = encoding == FileEncoding::Utf16LE || encoding == FileEncoding::Utf16BE;
    // A UTF-16 file is searched in its decoded text, every other one in its bytes: the
    // tags are ASCII there.
    QString decoded;
    QByteArray searched = file.toByteArray();
    if (wide) {
        // A wide file reaches this point only with a byte-order mark, so the first two bytes are
        // skipped. An odd last byte is ignored.
        const qsizetype skip = file.size() >= 2 ? 2 : 0;
        for (qsizetype i = skip; i + 1 < file.size(); i += 2) {
            const uchar a = uchar(file[i]), b = uchar(file[i + 1]);
            decoded += QChar(encoding == FileEncoding::Utf16LE ? char16_t(a | b << 8)
                                                               : char16_t(b | a << 8));
        }
        // The decoded text is searched as UTF-8, so from here on `at` is a UTF-8 offset and not a
        // position in the file.
        searched = decoded.toUtf8();
    } else if (searched.contains('\0')) {
        return {kept::Outcome::NotValid, {}};
    }
    if (lastIndexNoCase(searched, "<body") < 0 && lastIndexNoCase(searched, "<html") < 0)
        return {kept::Outcome::NotValid, {}};
    // The original bytes are read, not `searched`, and each verse goes through `comparable` just
    // as the new one did, so the same verse is found again.
    for (const HtmlVerse& present : readHtmlVerses(file).verses)
        if (kept::comparable(present.text) == verse) return {kept::Outcome::AlreadyKept, {}};

    // The file's own line end is used: CR LF if any occurs in it, else LF.
    const QByteArray end = searched.contains("\r\n") ? "\r\n" : "\n";
    qsizetype at = lastIndexNoCase(searched, "</body");
    if (at < 0) at = lastIndexNoCase(searched, "</html");
    if (at < 0) at = searched.size();
    QByteArray insert;
    // A line break is added when the insertion point is not at a line start: "...</p></body>"
    // becomes "...</p>\n<p>...</p>\n</body>".
    if (at > 0 && searched[at - 1] != '\n') insert += end;
    insert += paragraph.toUtf8();
    insert += end;
    if (!wide) {
        QByteArray bytes = file.toByteArray();
        // `searched` holds the file's own bytes here, so `at` is a byte position in the file, and
        // only the inserted text is encoded.
        bytes.insert(at, encoded(QString::fromUtf8(insert), encoding));
        return {kept::Outcome::Added, bytes};
    }
    // Back to the file's order of bytes, its byte-order mark first.
    QString whole = QString::fromUtf8(searched);
    // The UTF-8 prefix up to `at`, read as a QString, has the UTF-16 length that is the insertion
    // index in `whole`. The whole text is then re-encoded and placed after the file's original two
    // mark bytes.
    whole.insert(QString::fromUtf8(searched.left(at)).size(), QString::fromUtf8(insert));
    return {kept::Outcome::Added, file.first(2).toByteArray() + encoded(whole, encoding)};
}

} // namespace html
