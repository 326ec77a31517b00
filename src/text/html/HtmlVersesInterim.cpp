// Interim stand-in for the HTML verse reader until the parser-based one is merged:
// paragraphs, list items and headings found by their tags, enough for the verse index.
#include "text/html/HtmlVerses.h"

#include "text/Encoding.h"

#include <QRegularExpression>

namespace html {
namespace {

// UTF-8 and Windows-1252 bytes become text; the Windows-1252 case leaves the switch and is decoded
// by the return after it.
QString decode(QByteArrayView bytes, FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE:
        return QString();
    case FileEncoding::Windows1252:
        break;
    }
    return Encoding::fromWindows1252(bytes);
}

// Each tag becomes a space rather than nothing, so "a<br>b" gives "a b"; simplified() then trims
// and collapses the blanks, so a block of only tags and blanks gives an empty text. Only &nbsp;
// and &amp; are resolved, and in this order "&amp;nbsp;" ends as the literal "&nbsp;".
QString visibleText(const QString& html) {
    QString text = html;
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    text.replace(tags, QStringLiteral(" "));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

// The whole string must be one p, li or h1 to h6 element with only blanks around it; the close tag
// must repeat the opening name (\1, any case), and the greedy inner part reaches the last such
// close tag.
std::optional<HtmlVerse> blockVerse(const QString& html) {
    static const QRegularExpression block(
        QStringLiteral("^\\s*<(p|li|h[1-6])(\\s[^>]*)?>(.*)</\\1>\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = block.match(html);
    if (!m.hasMatch()) return std::nullopt;
    HtmlVerse verse;
    verse.html = m.captured(3);
    verse.text = visibleText(verse.html);
    // Rejects a block without visible text, and two paragraphs on one line: "<p>a</p><p>b</p>"
    // matches with the inner part "a</p><p>b".
    if (verse.text.isEmpty() || verse.html.contains(QStringLiteral("</p"), Qt::CaseInsensitive))
        return std::nullopt;
    return verse;
}

} // namespace

FileEncoding detectEncoding(QByteArrayView head, bool whole) {
    if (head.startsWith("\xEF\xBB\xBF")) return FileEncoding::Utf8;
    if (head.startsWith("\xFF\xFE")) return FileEncoding::Utf16LE;
    if (head.startsWith("\xFE\xFF")) return FileEncoding::Utf16BE;
    const QByteArray lower = head.toByteArray().toLower();
    if (lower.contains("charset=windows-1252") || lower.contains("charset=iso-8859-1"))
        return FileEncoding::Windows1252;
    const QByteArrayView judged = whole ? head : head.first(Encoding::completeUtf8Length(head));
    return Encoding::isValidUtf8(judged) ? FileEncoding::Utf8 : FileEncoding::Windows1252;
}

bool scanHtmlVerseSpans(QIODevice& file, FileEncoding,
                        const std::function<bool(const VerseSpan&)>& onVerse,
                        const std::function<bool(qint64)>& stillWanted) {
    // The whole device is read at once, so stillWanted is asked a single time, with the file's
    // size.
    const QByteArray bytes = file.readAll();
    if (stillWanted && !stillWanted(bytes.size())) return false;
    static const QRegularExpression block(QStringLiteral("<(p|li|h[1-6])(\\s[^>]*)?>.*?</\\1>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QString latin = QString::fromLatin1(bytes); // one character per byte
    for (auto it = block.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        if (visibleText(m.captured(0)).isEmpty()) continue;
        // Latin-1 makes each character one byte, so these offsets are file offsets a seek can use;
        // the lazy inner part ends each block at the first close tag of its name.
        if (!onVerse(VerseSpan{m.capturedStart(0), m.capturedEnd(0)})) return false;
    }
    return true;
}

std::optional<HtmlVerse> verseAt(QByteArrayView spanBytes, FileEncoding encoding) {
    return blockVerse(decode(spanBytes, encoding));
}

std::optional<HtmlVerse> wholeVerseLine(QStringView line) {
    return blockVerse(line.toString());
}

} // namespace html
