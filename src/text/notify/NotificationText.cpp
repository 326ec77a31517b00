// The body of a verse notification; see NotificationText.h.
#include "text/notify/NotificationText.h"

#include <vector>

namespace {

// The bit values follow the order of OpenTags and CloseTags: bit 1 << t is tag t, so Bold is <b>,
// Italic <i> and Underline <u>. A bold and underlined run gives 1 | 4 = 5.
enum Style : unsigned char { Bold = 1, Italic = 2, Underline = 4 };

unsigned char styleOf(const StyledRun& run) {
    return static_cast<unsigned char>((run.bold ? Bold : 0) | (run.italic ? Italic : 0) |
                                      (run.underline ? Underline : 0));
}

// The verse as one string with a style per character, line ends and control
// characters made plain.
struct Styled {
    // text and style are kept the same length: style[i] holds the flags of text[i], and each
    // member below changes both together.
    QString text;
    std::vector<unsigned char> style;

    void append(QChar ch, unsigned char s) {
        text += ch;
        style.push_back(s);
    }
    void truncate(qsizetype n) {
        text.truncate(n);
        style.resize(static_cast<size_t>(n));
    }
    void removeFront(qsizetype n) {
        text.remove(0, n);
        style.erase(style.begin(), style.begin() + n);
    }
};

Styled flatten(const QList<StyledRun>& runs) {
    Styled out;
    // afterCr lasts across runs, so a CR that ends one run and an LF that starts the next still
    // make one line end; "\r\r\n" gives two.
    bool afterCr = false;
    for (const StyledRun& run : runs) {
        const unsigned char s = styleOf(run);
        for (const QChar ch : run.text) {
            if (ch == u'\n' && afterCr) {
                afterCr = false;
                continue; // CR LF is one line end
            }
            afterCr = ch == u'\r';
            if (ch == u'\r' || ch == u'\n' || ch == QChar::LineSeparator ||
                ch == QChar::ParagraphSeparator)
                out.append(u'\n', s);
            else if (ch.category() == QChar::Other_Control)
                out.append(u' ', s);
            else
                out.append(ch, s);
        }
    }
    // isSpace counts LF too, so line ends at either end go with the blanks: "\r\nHallo\t" becomes
    // "Hallo".
    qsizetype end = out.text.size();
    while (end > 0 && out.text[end - 1].isSpace())
        --end;
    out.truncate(end);
    qsizetype begin = 0;
    while (begin < out.text.size() && out.text[begin].isSpace())
        ++begin;
    out.removeFront(begin);
    return out;
}

// Cut to `limit` characters with "…" as the last: after the last whole word when one
// ends in the second half of what is kept, else inside the word.
void cut(Styled& s, qsizetype limit) {
    if (s.text.size() <= limit) return;
    const QString ellipsis = QStringLiteral("…");
    // keep is where the text is cut, one place before the limit so the ellipsis fits. With limit
    // 10 and "Der Herr ist mein Hirte", keep is 9. text[9] is "i", so the scan stops at the blank
    // at 8, which is above 4. The body becomes "Der Herr…".
    qsizetype keep = std::max<qsizetype>(0, limit - ellipsis.size());
    qsizetype at = keep;
    // The scan starts at the first dropped character, so a blank there means the word before it
    // ends whole.
    while (at > keep / 2 && !s.text[at].isSpace())
        --at;
    if (at > keep / 2) keep = at;
    if (keep > 0 && s.text[keep - 1].isHighSurrogate()) --keep; // never half a character
    while (keep > 0 && s.text[keep - 1].isSpace())
        --keep;
    s.truncate(keep);
    // The ellipsis gets style 0, so it stands outside every tag.
    for (const QChar ch : ellipsis)
        s.append(ch, 0);
}

const char* const OpenTags[] = {"<b>", "<i>", "<u>"};
const char* const CloseTags[] = {"</b>", "</i>", "</u>"};

} // namespace

QString escapeNotificationText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == u'&')
            out += QStringLiteral("&amp;");
        else if (ch == u'<')
            out += QStringLiteral("&lt;");
        else if (ch == u'>')
            out += QStringLiteral("&gt;");
        else
            out += ch;
    }
    return out;
}

QString notificationBody(const QList<StyledRun>& runs, bool markup, qsizetype limit) {
    Styled s = flatten(runs);
    // The cut comes before escaping, so limit counts the verse's characters. Entities and tags can
    // make the returned body longer.
    cut(s, limit);
    if (!markup) return escapeNotificationText(s.text);
    QString out;
    qsizetype i = 0;
    // Each pass takes the longest stretch of one style. It opens the stretch's tags in b, i, u
    // order and closes them in reverse, so a bold underlined stretch is "<b><u>…</u></b>" and no
    // tag stays open into the next stretch.
    while (i < s.text.size()) {
        const unsigned char style = s.style[static_cast<size_t>(i)];
        qsizetype j = i;
        while (j < s.text.size() && s.style[static_cast<size_t>(j)] == style)
            ++j;
        for (int t = 0; t < 3; ++t)
            if (style & (1 << t)) out += QLatin1String(OpenTags[t]);
        out += escapeNotificationText(s.text.mid(i, j - i));
        for (int t = 2; t >= 0; --t)
            if (style & (1 << t)) out += QLatin1String(CloseTags[t]);
        i = j;
    }
    return out;
}
