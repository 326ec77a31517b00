// Tag search and lines of stationery pages.
#include "text/html/HtmlCut.h"

namespace html {
namespace {

// Only A to Z move, by one fixed step, so lowering never changes a string's length or touches
// non-ASCII characters.
char16_t lowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

} // namespace

qsizetype indexOfTag(QStringView text, QStringView needle, qsizetype from) {
    // An empty needle is found at `from` itself, as long as `from` is not past the end.
    if (needle.isEmpty()) return from <= text.size() ? from : -1;
    const char16_t first = needle[0].unicode();
    const char16_t firstUpper = first >= u'a' && first <= u'z' ? char16_t(first - 32) : first;
    // The last index where a whole needle fits. A needle longer than the text makes this negative,
    // so the loop never runs and the result is -1.
    const qsizetype last = text.size() - needle.size();
    const char16_t* data = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = from < 0 ? 0 : from; i <= last; ++i) {
        const char16_t c = data[i];
        if (c != first && c != firstUpper) continue;
        qsizetype k = 1;
        // Only the text is lowered; the needle must already be lower case. "<BODY" in the text
        // matches the needle "<body".
        while (k < needle.size() && lowerAscii(data[i + k]) == needle[k].unicode())
            ++k;
        if (k == needle.size()) return i;
    }
    return -1;
}

namespace {
// Calls `line` for each line of `text` until it returns false.
template <typename F> void forEachLine(QStringView text, F&& line) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    // A final line end leaves `start` at n, so no empty last line appears; empty lines between two
    // line ends are kept.
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (!line(text.sliced(start, end - start))) return;
        // A CR followed directly by LF is one line end; a lone CR or LF ends a line by itself.
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
}
} // namespace

QStringList splitLines(QStringView text) {
    QStringList lines;
    forEachLine(text, [&](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    return lines;
}

} // namespace html
