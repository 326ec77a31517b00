// Finding the paragraphs with visible text in an RTF file without building a document:
// a byte loop that knows groups, control words and the destinations whose content is
// no text of the document.
#include "rtf/RtfVerseSpans.h"

#include "RtfKeywords.h"

#include <string>
#include <vector>

namespace rtf {
namespace {

using reader::Kw;

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

class ParagraphScan {
  public:
    explicit ParagraphScan(const std::function<bool(qint64, qint64)>& onParagraph)
        : m_onParagraph(onParagraph) {
        m_groups.push_back(Group{});
    }

    // Feeds the bytes at file offset `base`; false when the sink stopped the scan.
    bool feed(const char* data, qint64 size, qint64 base);
    // The end of the file: a last paragraph without \par still counts.
    bool finish(qint64 end) {
        if (m_done || m_stopped) return !m_stopped;
        if (m_state == State::Word || m_state == State::Param) endWord(end);
        return emitParagraph(end);
    }

  private:
    enum class State : quint8 { Text, Backslash, Word, Param, Hex1, Hex2, Bin };
    struct Group {
        qint64 openedAt = -1;
        int depth = 0; // the depth it was opened at
        bool skip = false;
        bool hidden = false;
        bool first = true; // no control word seen in it yet
        bool starred = false;
    };

    void byte(char c, qint64 off);
    void endWord(qint64 end);
    void visibleText() {
        const Group& g = m_groups.back();
        if (!g.skip && !g.hidden) m_visible = true;
    }
    bool emitParagraph(qint64 end) {
        if (m_visible && m_started && end > m_start && !m_onParagraph(m_start, end))
            m_stopped = true;
        m_visible = false;
        m_start = end;
        m_startDepth = depth();
        return !m_stopped;
    }
    int depth() const { return static_cast<int>(m_groups.size()) - 1; }

    const std::function<bool(qint64, qint64)>& m_onParagraph;
    std::vector<Group> m_groups;
    State m_state = State::Text;
    std::string m_word;
    std::string m_param;
    qint64 m_binLeft = 0;
    qint64 m_start = 0; // where the verse being read starts
    int m_startDepth = 0;
    bool m_started = false; // the document's first control word has been read
    bool m_visible = false;
    bool m_done = false;
    bool m_stopped = false;
};

bool ParagraphScan::feed(const char* data, qint64 size, qint64 base) {
    for (qint64 i = 0; i < size && !m_done && !m_stopped; ++i) {
        if (m_state == State::Bin) {
            const qint64 take = std::min(m_binLeft, size - i);
            m_binLeft -= take;
            i += take - 1;
            if (m_binLeft == 0) m_state = State::Text;
            continue;
        }
        byte(data[i], base + i);
    }
    return !m_stopped;
}

void ParagraphScan::byte(char c, qint64 off) {
    switch (m_state) {
    case State::Bin:
        return;
    case State::Hex1:
        m_state = State::Hex2;
        return;
    case State::Hex2:
        m_state = State::Text;
        return;
    case State::Backslash:
        if (isLetter(c)) {
            m_word.assign(1, c);
            m_param.clear();
            m_state = State::Word;
            return;
        }
        m_state = State::Text;
        if (c == '\'') {
            visibleText();
            m_state = State::Hex1;
        } else if (c == '*') {
            m_groups.back().starred = true;
        } else if (c == '{' || c == '}' || c == '\\') {
            visibleText();
        } else if (c == '\r' || c == '\n') {
            // A backslash before a line end is a paragraph end.
            if (!m_groups.back().skip) emitParagraph(off + 1);
        }
        return;
    case State::Word:
        if (isLetter(c)) {
            if (m_word.size() < 32) m_word += c;
            return;
        }
        if (isDigit(c) || (c == '-' && m_param.empty())) {
            m_param.assign(1, c);
            m_state = State::Param;
            return;
        }
        m_state = State::Text;
        if (c == ' ') {
            endWord(off + 1);
            return;
        }
        endWord(off);
        if (m_state == State::Text) byte(c, off);
        return;
    case State::Param:
        if (isDigit(c)) {
            if (m_param.size() < 12) m_param += c;
            return;
        }
        m_state = State::Text;
        if (c == ' ') {
            endWord(off + 1);
            return;
        }
        endWord(off);
        if (m_state == State::Text)
            byte(c, off);
        else if (m_state == State::Bin && m_binLeft > 0) {
            // The data of \bin starts right after its number.
            --m_binLeft;
            if (m_binLeft == 0) m_state = State::Text;
        }
        return;
    case State::Text:
        break;
    }

    if (c == '{') {
        Group g = m_groups.back();
        g.openedAt = off;
        g.depth = depth();
        g.first = true;
        g.starred = false;
        m_groups.push_back(g);
    } else if (c == '}') {
        if (m_groups.size() <= 1) return; // a brace with no group: ignored
        const Group closed = m_groups.back();
        m_groups.pop_back();
        if (m_groups.size() == 1) {
            // The document's group ends; nothing after it belongs to the document.
            emitParagraph(off);
            m_done = true;
            return;
        }
        // A destination that ends before any text of the verse is not part of it.
        if (closed.skip && !m_groups.back().skip && closed.depth == m_startDepth && !m_visible &&
            m_started && m_start <= closed.openedAt)
            m_start = off + 1;
        if (depth() < m_startDepth) m_startDepth = depth();
    } else if (c == '\\') {
        m_state = State::Backslash;
    } else if (c == '\r' || c == '\n') {
        if (m_start == off) m_start = off + 1; // line ends before a verse are not part of it
    } else if (c != ' ' && c != '\t') {
        visibleText();
    }
}

void ParagraphScan::endWord(qint64 end) {
    Group& g = m_groups.back();
    const bool first = g.first;
    g.first = false;
    if (!m_started) {
        // The header runs at least to the end of "{\rtf1".
        m_started = true;
        m_start = end;
        m_startDepth = depth();
    }
    if (g.starred && first && m_word != "shppict" && m_word != "nesttableprops") g.skip = true;
    const bool hasParam = !m_param.empty() && m_param != "-";
    const qint64 param = hasParam ? std::stoll(m_param) : 0;
    const auto& map = reader::keywords();
    const auto it = map.find(m_word);
    const Kw kw = it == map.end() ? Kw::Unknown : it->second.kw;
    switch (kw) {
    case Kw::Bin:
        if (param > 0) {
            m_binLeft = param;
            m_state = State::Bin;
        }
        return;
    case Kw::SkipDest:
    case Kw::FontTable:
    case Kw::ColorTable:
    case Kw::Pict:
    case Kw::ListText:
    case Kw::Pn:
        g.skip = true;
        return;
    case Kw::Hidden:
        g.hidden = !hasParam || param != 0;
        return;
    case Kw::Plain:
        g.hidden = false;
        return;
    case Kw::Par:
        if (!g.skip) emitParagraph(end);
        return;
    case Kw::U:
    case Kw::Char:
        visibleText();
        return;
    default:
        break;
    }
    if (m_word == "sect" && !g.skip) emitParagraph(end);
}

// Walks RTF bytes, calling `brace(offset, opening)` for each group brace; escaped
// braces and \bin data are passed over.
template <typename F> void forEachBrace(QByteArrayView rtf, F&& brace) {
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            brace(i, c == '{');
        } else if (c == '\\' && i + 1 < n) {
            const char next = rtf[i + 1];
            if (!isLetter(next)) {
                ++i; // \{ \} \\ and the other symbols
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && isLetter(rtf[j]))
                ++j;
            const bool bin = QByteArrayView(rtf.data() + i + 1, j - i - 1) == "bin";
            qsizetype k = j;
            while (k < n && k - j < 12 && (isDigit(rtf[k]) || (k == j && rtf[k] == '-')))
                ++k;
            qint64 skip = 0;
            if (bin && k > j) skip = QByteArrayView(rtf.data() + j, k - j).toLongLong();
            if (k < n && rtf[k] == ' ') ++k;
            i = k - 1;
            if (skip > 0) i = std::min<qint64>(n, k + skip) - 1;
        }
    }
}

} // namespace

bool scanVerseParagraphs(QIODevice& file,
                         const std::function<bool(qint64 start, qint64 end)>& onParagraph,
                         const std::function<bool(qint64 bytesRead)>& stillWanted) {
    constexpr qint64 Piece = 1 << 18;
    ParagraphScan scan(onParagraph);
    QByteArray buffer(Piece, Qt::Uninitialized);
    qint64 base = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), Piece);
        if (got <= 0) break;
        if (!scan.feed(buffer.constData(), got, base)) return false;
        base += got;
        if (stillWanted && !stillWanted(base)) return false;
    }
    return scan.finish(base);
}

BraceBalance braceBalance(QByteArrayView rtf) {
    BraceBalance b;
    forEachBrace(rtf, [&](qsizetype, bool opening) {
        b.end += opening ? 1 : -1;
        b.lowest = std::min(b.lowest, b.end);
    });
    return b;
}

QByteArray paragraphDocument(QByteArrayView header, QByteArrayView paragraph) {
    QByteArray document(header.data(), header.size());
    document.reserve(header.size() + paragraph.size() + 16);
    int depth = braceBalance(header).end;
    int inner = 0; // groups the paragraph opened and has not closed
    qsizetype copied = 0;
    forEachBrace(paragraph, [&](qsizetype at, bool opening) {
        if (opening) {
            ++inner;
        } else if (inner > 0) {
            --inner;
        } else {
            // It closes a group opened before the paragraph: left out.
            document.append(paragraph.data() + copied, at - copied);
            copied = at + 1;
        }
    });
    document.append(paragraph.data() + copied, paragraph.size() - copied);
    document.append("\r\n");
    for (int i = 0; i < depth + inner; ++i)
        document.append('}');
    return document;
}

} // namespace rtf
