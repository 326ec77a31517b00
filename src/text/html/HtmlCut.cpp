// The cutting of an HTML verse body: the buffer, the body flag and the nine rules of
// the cutting loop, tried in a fixed order.
#include "text/html/HtmlCut.h"

namespace html {
namespace {

char16_t lowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

constexpr QStringView EmptyParagraph = u"<p>&nbsp;</p>";
constexpr QStringView BodyStart = u"<body";

// The tags whose presence in a line starts the cutting loop.
constexpr std::array<QStringView, 7> CutTriggers = {u"br>",    u"p>",   u"<h",      u"</h",
                                                    u"</div>", u"<div", u"</script"};

// The remembered tags of the cutting loop, in the order of HtmlVerseCutter::Tag.
constexpr std::array<QStringView, 13> LoopTags = {
    u"<script", u"</script", u"</script>", u"<br>",   u"</br>", u"<p>",   u"<font",
    u"</p>",    u"<h",       u"</h",       u"</div>", u"<div",  u"</body"};

// Every occurrence of `needle` removed from `line`, tested without regard to the case
// of ASCII letters; the rest keeps its letters.
QString removeAllTag(QStringView line, QStringView needle) {
    QString out;
    qsizetype from = 0;
    for (qsizetype at = indexOfTag(line, needle); at >= 0; at = indexOfTag(line, needle, from)) {
        out += line.sliced(from, at - from);
        from = at + needle.size();
    }
    out += line.sliced(from);
    return out;
}

} // namespace

qsizetype indexOfTag(QStringView text, QStringView needle, qsizetype from) {
    if (needle.isEmpty()) return from <= text.size() ? from : -1;
    const char16_t first = needle[0].unicode();
    const char16_t firstUpper = first >= u'a' && first <= u'z' ? char16_t(first - 32) : first;
    const qsizetype last = text.size() - needle.size();
    const char16_t* data = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = from < 0 ? 0 : from; i <= last; ++i) {
        const char16_t c = data[i];
        if (c != first && c != firstUpper) continue;
        qsizetype k = 1;
        while (k < needle.size() && lowerAscii(data[i + k]) == needle[k].unicode())
            ++k;
        if (k == needle.size()) return i;
    }
    return -1;
}

qsizetype HtmlVerseCutter::find(Tag tag) {
    Seen& seen = m_seen[tag];
    if (seen.at >= 0) return seen.at;
    const QStringView needle = LoopTags[tag];
    const QStringView text = buffer();
    seen.at = indexOfTag(text, needle, seen.clear);
    if (seen.at < 0) {
        const qsizetype clear = text.size() - needle.size() + 1;
        seen.clear = clear > 0 ? clear : 0;
    }
    return seen.at;
}

void HtmlVerseCutter::dropStart(qsizetype length) {
    // The buffer is now its own end from `length` on: a tag found there moves, a tag
    // absent there stays absent, a tag found in the dropped start is searched anew.
    for (Seen& seen : m_seen) {
        if (seen.at >= length) {
            seen.at -= length;
        } else if (seen.at >= 0) {
            seen = Seen{};
        } else {
            seen.clear = seen.clear > length ? seen.clear - length : 0;
        }
    }
}

bool HtmlVerseCutter::addLine(QStringView line) {
    if (m_ended || m_stopped) return m_ended;
    if (!m_body) {
        // The head gives no verses; the body text starts after the first ">" of the
        // line with the body tag, wherever that ">" stands in the line.
        if (containsTag(line, BodyStart)) {
            m_body = true;
            const qsizetype gt = line.indexOf(u'>');
            m_buffer += gt < 0 ? line : line.sliced(gt + 1);
        }
        return false;
    }
    QString text =
        containsTag(line, EmptyParagraph) ? removeAllTag(line, EmptyParagraph) : line.toString();
    if (text.isEmpty()) return false;
    m_buffer += text;
    for (QStringView trigger : CutTriggers) {
        if (containsTag(text, trigger)) {
            cut();
            break;
        }
    }
    return find(BodyClose) >= 0;
}

void HtmlVerseCutter::cut() {
    int cuts = 0;
    for (;;) {
        // An open script is completed by later lines.
        if (find(Script) >= 0 && find(ScriptEnd) < 0) return;
        const QStringView text = buffer();
        const qsizetype before = text.size();
        qsizetype length = -1; // the piece is always the start of the buffer
        qsizetype at;
        if ((at = find(ScriptClose)) >= 0) {
            length = at + 9; // through "</script>"
        } else if ((at = find(Br)) >= 5) {
            length = at;
        } else if ((at = find(BrClose)) >= 0) {
            length = at + 5;
        } else if ((at = find(P)) >= 3 && find(Font) > at) {
            length = at + 3;
        } else if ((at = find(PClose)) >= 0) {
            length = at + 4;
        } else if ((at = find(H)) >= 5) {
            length = at;
        } else if ((at = find(HClose)) >= 0) {
            // "</h" and the two characters after it, as far as the buffer goes
            length = at + 5 < before ? at + 5 : before;
        } else if ((at = find(DivClose)) >= 0) {
            length = at + 6;
        } else if ((at = find(Div)) >= 5) {
            length = at;
        } else {
            return;
        }
        const QString piece = text.left(length).toString();
        m_verses.append(piece);
        // Every occurrence goes, so that an equal verse waiting further on is not cut
        // a second time. Mostly the piece is there only once, at the start: then the
        // start of the buffer only moves on, and what is known about the rest of the
        // buffer stays true.
        if (text.indexOf(piece, length, Qt::CaseSensitive) < 0) {
            m_start += length;
            dropStart(length);
            if (m_start > m_buffer.size() / 2) {
                m_buffer.remove(0, m_start);
                m_start = 0;
            }
        } else {
            m_buffer = text.toString().remove(piece, Qt::CaseSensitive);
            m_start = 0;
            forget();
        }
        if (buffer().size() == before) return;
        if (++cuts % CutsPerCheck == 0 && stillWanted && !stillWanted()) {
            m_stopped = true;
            return;
        }
    }
}

void HtmlVerseCutter::finishBody() {
    const qsizetype end = find(BodyClose);
    if (end < 0) return;
    m_verses.append(buffer().left(end).toString());
    m_ended = true;
}

QString bodyEndTail() {
    return QStringLiteral("</body>\r\n</html>");
}

namespace {
// Calls `line` for each line of `text` until it returns false.
template <typename F> void forEachLine(QStringView text, F&& line) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (!line(text.sliced(start, end - start))) return;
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

HtmlFullRead readHtmlVerses(QStringView text, const std::function<bool(qsizetype)>& readStep) {
    HtmlFullRead read;
    HtmlVerseCutter cutter;
    if (readStep) cutter.stillWanted = [&] { return readStep(-1); };
    bool ended = false;
    forEachLine(text, [&](QStringView line) {
        if (readStep && !readStep(cutter.verses().size())) {
            read.cancelled = true;
            return false;
        }
        ended = cutter.addLine(line);
        if (cutter.stopped()) read.cancelled = true;
        return !ended && !read.cancelled;
    });
    if (ended && !read.cancelled) {
        cutter.finishBody();
        read.dateiEnde = bodyEndTail();
    }
    read.verses = cutter.takeVerses();
    return read;
}

bool isFontLine(QStringView line) {
    return line.contains(u"<font", Qt::CaseSensitive) || line.contains(u"<FONT", Qt::CaseSensitive);
}

QuickTippDraw drawFontLine(const std::function<std::optional<QString>()>& drawLine,
                           const std::function<bool()>& readStep) {
    QuickTippDraw draw;
    while (std::optional<QString> line = drawLine()) {
        if (isFontLine(*line)) {
            draw.verse = std::move(*line);
            return draw;
        }
        if (readStep && !readStep()) {
            draw.cancelled = true;
            return draw;
        }
    }
    return draw;
}

} // namespace html
