#include "text/Search.h"

#include <QChar>
#include <algorithm>
#include <cstring>
#include <string_view>

#include "text/Encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace search {

namespace {

// The expanded fold of every character of the Basic Multilingual Plane, worked out
// once: a character is folded many million times in a large file.
class FoldTable {
  public:
    FoldTable() : m_start(0x10000 + 1) {
        for (char32_t c = 0; c < 0x10000; ++c) {
            m_start[c] = static_cast<std::uint32_t>(m_pool.size());
            const QString folded = foldOne(c);
            for (QChar q : folded)
                m_pool.push_back(q.unicode());
        }
        m_start[0x10000] = static_cast<std::uint32_t>(m_pool.size());
    }
    QStringView of(char16_t c) const {
        const std::uint32_t from = m_start[c];
        return QStringView(m_pool.data() + from, m_start[c + 1u] - from);
    }

  private:
    static QString foldOne(char32_t c) {
        if (c < 0x80) {
            const char l =
                (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c);
            return QString(QChar(l));
        }
        if (c >= 0xD800 && c <= 0xDFFF) return QString(QChar(static_cast<char16_t>(c)));
        switch (c) {
        case u'ä':
        case u'Ä':
        case u'æ':
        case u'Æ':
            return QStringLiteral("ae");
        case u'ö':
        case u'Ö':
        case u'œ':
        case u'Œ':
            return QStringLiteral("oe");
        case u'ü':
        case u'Ü':
            return QStringLiteral("ue");
        case u'ß':
        case 0x1E9E: // capital sharp s
            return QStringLiteral("ss");
        case u'ø':
        case u'Ø':
            return QStringLiteral("o");
        case u'ł':
        case u'Ł':
            return QStringLiteral("l");
        case u'đ':
        case u'Đ':
        case u'ð':
        case u'Ð':
            return QStringLiteral("d");
        case u'þ':
        case u'Þ':
            return QStringLiteral("th");
        case 0x0131: // dotless i
            return QStringLiteral("i");
        case 0x00AD: // soft hyphen: a place to break a word, not a letter of it
        case 0x200B:
        case 0x200C:
        case 0x200D:
        case 0x2060:
        case 0xFEFF:
            return QString();
        default:
            break;
        }
        const QString decomposed =
            QString(QChar(static_cast<char16_t>(c))).normalized(QString::NormalizationForm_KD);
        QString out;
        for (QChar q : decomposed) {
            if (q.isMark()) continue;
            const QChar lower = q.toCaseFolded();
            if (lower.unicode() < 0x80 || lower.unicode() == q.unicode()) {
                out += lower;
            } else {
                // A folded letter may itself carry an accent (a capital's small form).
                out += foldOne(lower.unicode());
            }
        }
        return out;
    }

    std::vector<std::uint32_t> m_start;
    std::vector<char16_t> m_pool;
};

const FoldTable& foldTable() {
    static const FoldTable table;
    return table;
}

bool isBareVowel(QChar c) {
    return c == u'a' || c == u'o' || c == u'u';
}

// The Unicode character each Windows-1252 byte from 0x80 stands for.
const std::array<char16_t, 128>& windows1252() {
    static const std::array<char16_t, 128> table = [] {
        std::array<char16_t, 128> t{};
        for (int b = 0; b < 128; ++b) {
            const char byte = static_cast<char>(0x80 + b);
            const QString s = Encoding::fromWindows1252(QByteArrayView(&byte, 1));
            t[b] = s.isEmpty() ? u'?' : s.at(0).unicode();
        }
        return t;
    }();
    return table;
}

inline char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

void appendUtf8(QStringView text, std::string& out) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[++i].unicode());
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

// The expanded fold as UTF-8: of every character of the Basic Multilingual Plane, and
// of every Windows-1252 byte from 0x80 as the file's decoder reads it. A line's bytes
// are folded with it straight into bytes, with no string made of the line.
class ByteFoldTable {
  public:
    ByteFoldTable() : m_start(0x10000 + 1) {
        const FoldTable& table = foldTable();
        for (char32_t c = 0; c < 0x10000; ++c) {
            m_start[c] = static_cast<std::uint32_t>(m_pool.size());
            appendUtf8(table.of(static_cast<char16_t>(c)), m_pool);
        }
        m_start[0x10000] = static_cast<std::uint32_t>(m_pool.size());
        for (char32_t c = 0; c < 0x10000; ++c)
            m_longest = std::max<size_t>(m_longest, m_start[c + 1] - m_start[c]);
        for (int b = 0; b < 128; ++b) {
            const char byte = static_cast<char>(0x80 + b);
            // Whatever the decoder makes of the byte alone, it makes of it in a line:
            // the code page has one character per byte and no state.
            for (QChar q : Encoding::fromWindows1252(QByteArrayView(&byte, 1)))
                appendUtf8(table.of(q.unicode()), m_windows1252[b]);
            m_longest = std::max(m_longest, m_windows1252[b].size());
        }
    }
    std::string_view of(char32_t c) const {
        const std::uint32_t from = m_start[c];
        return std::string_view(m_pool.data() + from, m_start[c + 1u] - from);
    }
    const std::string& ofWindows1252(unsigned char b) const { return m_windows1252[b - 0x80]; }
    // The most bytes any one character folds to.
    size_t longest() const { return m_longest; }

  private:
    size_t m_longest = 4;
    std::vector<std::uint32_t> m_start;
    std::string m_pool;
    std::array<std::string, 128> m_windows1252;
};

const ByteFoldTable& byteFoldTable() {
    static const ByteFoldTable table;
    return table;
}

// The length of the well-formed UTF-8 sequence at p (the ranges of the Unicode
// standard's table, as the file's decoder takes them), or 0.
inline int utf8Length(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = *p;
    const auto avail = end - p;
    const auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF) return avail >= 2 && cont(p[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (avail < 3) return 0;
        const unsigned char lo = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = lead == 0xED ? 0x9F : 0xBF;
        return p[1] >= lo && p[1] <= hi && cont(p[2]) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (avail < 4) return 0;
        const unsigned char lo = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = lead == 0xF4 ? 0x8F : 0xBF;
        return p[1] >= lo && p[1] <= hi && cont(p[2]) && cont(p[3]) ? 4 : 0;
    }
    return 0;
}

// The expanded fold of the bytes of a line that is not UTF-8, read as Windows-1252.
void foldWindows1252(QByteArrayView line, std::string& out) {
    const ByteFoldTable& table = byteFoldTable();
    out.clear();
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += lowerAscii(c);
        else
            out += table.ofWindows1252(b);
    }
}

// The expanded fold of a text file's line into `out` as UTF-8, read as UTF-8 when it
// is well-formed, else as Windows-1252 (as Encoding::decodeText reads it). False for a
// line that begins with a byte-order mark, which the decoder drops.
bool foldLineBytes(QByteArrayView line, std::string& out) {
    if (Encoding::hasUtf8Bom(line)) {
        out.clear();
        return false;
    }
    const ByteFoldTable& table = byteFoldTable();
    const auto* const begin = reinterpret_cast<const unsigned char*>(line.data());
    const auto* const end = begin + line.size();
    // Room for the rest of the bytes one for one and the longest fold of a character:
    // checked again only after a character that may fold longer than itself.
    out.resize(static_cast<size_t>(line.size()) + table.longest());
    char* o = out.data();
    const unsigned char* p = begin;
    while (p < end) {
#if defined(__SSE2__)
        // Runs of ASCII, most of any text, are made lower case sixteen bytes at a time.
        while (end - p >= 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(v)) break;
            const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('A' - 1)),
                                                _mm_cmplt_epi8(v, _mm_set1_epi8('Z' + 1)));
            v = _mm_add_epi8(v, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            p += 16;
            o += 16;
        }
        if (p == end) break;
#endif
        const unsigned char b = *p;
        if (b < 0x80) {
            *o++ = lowerAscii(static_cast<char>(b));
            ++p;
            continue;
        }
        const int length = utf8Length(p, end);
        std::string_view folded;
        switch (length) {
        case 2:
            folded = table.of(static_cast<char32_t>(((b & 0x1F) << 6) | (p[1] & 0x3F)));
            break;
        case 3:
            folded = table.of(
                static_cast<char32_t>(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F)));
            break;
        case 4: // beyond the plane: no fold, as the string's surrogates have none
            folded = std::string_view(reinterpret_cast<const char*>(p), 4);
            break;
        default: // not UTF-8: the whole line is Windows-1252
            foldWindows1252(line, out);
            return true;
        }
        p += length;
        const auto used = static_cast<size_t>(o - out.data());
        const size_t room = used + folded.size() + static_cast<size_t>(end - p) + table.longest();
        if (room > out.size()) {
            out.resize(room * 2);
            o = out.data() + used;
        }
        std::memcpy(o, folded.data(), folded.size());
        o += folded.size();
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return true;
}

// Whether `text` holds `word` (lower-case ASCII) in ASCII letters of any case.
bool holdsAsciiAnyCase(QByteArrayView text, const std::string& word) {
    const auto k = static_cast<qsizetype>(word.size());
    const char first = word[0];
    for (qsizetype i = 0; i + k <= text.size(); ++i) {
        if (lowerAscii(text[i]) != first) continue;
        qsizetype j = 1;
        while (j < k && lowerAscii(text[i + j]) == word[static_cast<size_t>(j)])
            ++j;
        if (j == k) return true;
    }
    return false;
}

// The contracted form of an expanded form in UTF-8: the vowels and "e" are ASCII, and
// no byte of a longer character is one.
void contractBytes(const std::string& expanded, std::string& out) {
    out.resize(expanded.size());
    char* o = out.data();
    bool afterVowel = false;
    for (const char c : expanded) {
        if (afterVowel && c == 'e') {
            afterVowel = false;
            continue;
        }
        afterVowel = c == 'a' || c == 'o' || c == 'u';
        *o++ = c;
    }
    out.resize(static_cast<size_t>(o - out.data()));
}

inline bool holds(const std::string& text, const std::string& word) {
    // A short line and a short word: the plain find, with no tables set up per call.
    return std::string_view(text).find(word) != std::string_view::npos;
}

// How common a letter is in German and English text; an anchor of rarer letters
// lets fewer lines through.
int commonness(char c) {
    switch (c) {
    case 'e':
        return 17;
    case 'n':
    case 'i':
        return 10;
    case 's':
    case 'r':
    case 'a':
    case 't':
        return 7;
    case 'd':
    case 'h':
    case 'u':
    case 'l':
    case 'o':
        return 5;
    case 'c':
    case 'g':
    case 'm':
        return 3;
    case ' ':
        return 20;
    default:
        return 1;
    }
}

} // namespace

QString expandedFold(QStringView text) {
    const FoldTable& table = foldTable();
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (QChar c : text)
        out += table.of(c.unicode());
    return out;
}

namespace {
QString contract(const QString& expanded) {
    QString out;
    out.reserve(expanded.size());
    bool afterVowel = false;
    for (QChar c : expanded) {
        if (afterVowel && c == u'e') {
            afterVowel = false;
            continue;
        }
        afterVowel = isBareVowel(c);
        out += c;
    }
    return out;
}
} // namespace

QString contractedFold(QStringView text) {
    return contract(expandedFold(text));
}

Query::Query(QStringView typed) {
    QString word;
    const auto flush = [&] {
        if (word.isEmpty()) return;
        Word w;
        w.expanded = expandedFold(word);
        w.contracted = contract(w.expanded);
        word.clear();
        m_wellFormed = m_wellFormed && w.expanded.isValidUtf16() && w.contracted.isValidUtf16();
        appendUtf8(w.expanded, w.expandedBytes);
        appendUtf8(w.contracted, w.contractedBytes);
        m_asciiWords = m_asciiWords && std::all_of(w.expandedBytes.begin(), w.expandedBytes.end(),
                                                   [](char c) { return c >= 0; });
        // A word of nothing but marks or soft hyphens folds to nothing and holds nothing.
        if (!w.expanded.isEmpty()) m_words.push_back(std::move(w));
    };
    for (QChar c : typed) {
        if (c.isSpace())
            flush();
        else
            word += c;
    }
    flush();

    // The anchor: within the ASCII runs of a contracted word, a piece that has a bare
    // vowel only at its end. A vowel inside could be spelt with an "e" after it, which
    // would break the piece in the bytes; at its end the "e" only follows it.
    std::vector<std::pair<int, QByteArray>> pieces;
    for (const Word& w : m_words) {
        QByteArray piece;
        const auto consider = [&] {
            if (piece.isEmpty()) return;
            int rarity = 0;
            for (char c : piece)
                rarity += 20 - commonness(c);
            int score = static_cast<int>(piece.size()) * 1000 + rarity;
            // An umlaut's fold ("ue") overlaps a piece that ends in its vowel or begins
            // with "e": every such umlaut of the text then needs a closer look.
            if (isBareVowel(QChar(piece.back()))) score -= 500;
            if (piece.front() == 'e') score -= 500;
            pieces.emplace_back(score, piece);
            piece.clear();
        };
        for (QChar c : w.contracted) {
            if (c.unicode() >= 0x80) {
                consider();
                continue;
            }
            piece += static_cast<char>(c.unicode());
            if (isBareVowel(c)) consider();
        }
        consider();
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [score, text] : pieces) {
        // The others, of two letters or more and not already part of one taken.
        if (!m_anchors.empty() && text.size() < 2) continue;
        bool known = false;
        for (const Anchor& a : m_anchors)
            known = known || a.text.contains(text);
        if (!known) m_anchors.push_back(Anchor{text, {}});
    }
}

QStringList Query::words() const {
    QStringList out;
    for (const Word& w : m_words)
        out << w.expanded;
    return out;
}

bool Query::matches(QStringView text) const {
    if (m_words.empty()) return false;
    // Folded into buffers kept between calls: a search folds millions of lines.
    thread_local std::u16string expanded;
    thread_local std::u16string contracted;
    expanded.clear();
    contracted.clear();
    const FoldTable& table = foldTable();
    for (QChar c : text) {
        const QStringView f = table.of(c.unicode());
        expanded.append(reinterpret_cast<const char16_t*>(f.utf16()),
                        static_cast<size_t>(f.size()));
    }
    bool afterVowel = false;
    for (char16_t c : expanded) {
        if (afterVowel && c == u'e') {
            afterVowel = false;
            continue;
        }
        afterVowel = c == u'a' || c == u'o' || c == u'u';
        contracted += c;
    }
    for (const Word& w : m_words) {
        const std::u16string_view wc(reinterpret_cast<const char16_t*>(w.contracted.utf16()),
                                     static_cast<size_t>(w.contracted.size()));
        const std::u16string_view we(reinterpret_cast<const char16_t*>(w.expanded.utf16()),
                                     static_cast<size_t>(w.expanded.size()));
        if (std::u16string_view(contracted).find(wc) == std::u16string_view::npos &&
            std::u16string_view(expanded).find(we) == std::u16string_view::npos)
            return false;
    }
    return true;
}

bool Query::mayMatch(QByteArrayView bytes) const {
    if (m_words.empty()) return false;
    static const Anchor none;
    const Anchor& first = m_anchors.empty() ? none : m_anchors.front();
    if (nextAnchor(first, bytes.data(), 0, bytes.size()) < bytes.size())
        return mayHoldAll(bytes.data(), bytes.size());
    return nextSpelling(first, bytes.data(), 0, bytes.size()) < bytes.size() &&
           foldedHoldsAnchors(bytes);
}

bool Query::foldedHoldsAnchors(QByteArrayView bytes) const {
    thread_local std::string folded;
    if (!foldLineBytes(bytes, folded)) return true; // a byte-order mark: let the decoder say
    for (const Anchor& a : m_anchors)
        if (std::string_view(folded).find(std::string_view(
                a.text.constData(), static_cast<size_t>(a.text.size()))) == std::string_view::npos)
            return false;
    return true;
}

bool Query::spellsAsRead(const Anchor& a, QByteArrayView line) {
    // A line of well-formed UTF-8 is never read as Windows-1252, whose reading of the
    // lead byte of every umlaut ("Ã") would have every such line folded for an anchor
    // with an "a". Any other line is left to its fold.
    if (Encoding::hasUtf8Bom(line)) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const auto* const end = p + line.size();
    while ((p = Encoding::nextNonAscii(p, end)) < end) {
        char32_t c = 0;
        switch (utf8Length(p, end)) {
        case 2:
            c = static_cast<char32_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            break;
        case 3:
            c = static_cast<char32_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
            break;
        case 4:
            return true;
        default:
            return true; // not UTF-8: read as Windows-1252
        }
        if (mayHelpSpell(a, c)) return true;
    }
    return false;
}

bool Query::matchesLine(QByteArrayView line) const {
    if (m_words.empty()) return false;
    // Folded into buffers kept between calls: a search folds millions of lines.
    thread_local std::string expanded;
    thread_local std::string contracted;
    // Words found as typed, in ASCII of any case, are in the folded text too: in either
    // reading those bytes are those letters. Most hits of a plain word end here.
    if (m_asciiWords && !Encoding::hasUtf8Bom(line) &&
        std::all_of(m_words.begin(), m_words.end(),
                    [&](const Word& w) { return holdsAsciiAnyCase(line, w.expandedBytes); }))
        return true;
    if (!m_wellFormed || !foldLineBytes(line, expanded)) return matches(Encoding::decodeText(line));
    contractBytes(expanded, contracted);
    for (const Word& w : m_words)
        if (!holds(contracted, w.contractedBytes) && !holds(expanded, w.expandedBytes))
            return false;
    return true;
}

bool Query::mayHelpSpell(const Anchor& a, char32_t c) {
    if (c >= 0x10000) return true;
    if (a.helps.empty()) a.helps.assign(0x10000, 0);
    std::uint8_t& known = a.helps[c];
    if (known == 0) {
        const QStringView folded = foldTable().of(static_cast<char16_t>(c));
        const QString anchor = QString::fromLatin1(a.text);
        // A character that folds to nothing may stand inside the anchor's letters;
        // any other takes part in the anchor only where its folded letters overlap it.
        bool helps = folded.isEmpty() || anchor.contains(folded) || folded.contains(anchor);
        for (qsizetype n = 1; !helps && n < folded.size(); ++n)
            helps = anchor.startsWith(folded.last(n)) || anchor.endsWith(folded.first(n));
        known = helps ? 2 : 1;
    }
    return known == 2;
}

qsizetype Query::nextAnchor(const Anchor& a, const char* data, qsizetype from, qsizetype size) {
    const qsizetype k = a.text.size();
    if (k == 0) return size;
    const char* anchor = a.text.constData();
    const auto verify = [&](qsizetype i) {
        for (qsizetype j = 0; j < k; ++j)
            if (lowerAscii(data[i + j]) != anchor[j]) return false;
        return true;
    };
    qsizetype i = from;
    const qsizetype last = size - k; // the last position the anchor may start at
#if defined(__SSE2__)
    // Two bytes of the anchor, its first and its last, compared sixteen positions at a
    // time; setting bit 5 makes upper and lower case ASCII letters one. The few
    // positions that pass are compared in full.
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i first = _mm_set1_epi8(static_cast<char>(anchor[0] | 0x20));
    const __m128i final = _mm_set1_epi8(static_cast<char>(anchor[k - 1] | 0x20));
    for (; i + 16 <= last + 1; i += 16) {
        const __m128i a =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)), caseBit);
        const __m128i b = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + k - 1)), caseBit);
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, final))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (verify(i + bit)) return i + bit;
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= last; ++i)
        if (verify(i)) return i;
    return size;
}

qsizetype Query::nextSpelling(const Anchor& a, const char* data, qsizetype from, qsizetype size) {
    const auto& cp1252 = windows1252();
    qsizetype i = from;
    while (i < size) {
#if defined(__SSE2__)
        // Runs of ASCII, most of any text, pass sixteen bytes at a time.
        while (i + 16 <= size) {
            const int mask =
                _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)));
            if (mask) {
                i += __builtin_ctz(static_cast<unsigned>(mask));
                break;
            }
            i += 16;
        }
#endif
        while (i < size && static_cast<unsigned char>(data[i]) < 0x80)
            ++i;
        if (i >= size) return size;
        const auto b0 = static_cast<unsigned char>(data[i]);
        // A line is decoded as UTF-8 or as Windows-1252 as a whole: a byte that may be
        // either is asked about as both.
        const auto spells = [&](char32_t ch) {
            // What is known of a character is looked up here; only the first time
            // it is worked out.
            return ch < 0x10000 && !a.helps.empty() && a.helps[ch] != 0 ? a.helps[ch] == 2
                                                                        : mayHelpSpell(a, ch);
        };
        if (spells(cp1252[b0 - 0x80])) return i;
        qsizetype length = 0;
        char32_t c = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF)
            length = 2, c = b0 & 0x1F;
        else if (b0 >= 0xE0 && b0 <= 0xEF)
            length = 3, c = b0 & 0x0F;
        else if (b0 >= 0xF0 && b0 <= 0xF4)
            length = 4, c = b0 & 0x07;
        bool valid = length > 0 && i + length <= size;
        for (qsizetype j = 1; valid && j < length; ++j) {
            const auto b = static_cast<unsigned char>(data[i + j]);
            if ((b & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (b & 0x3F);
        }
        if (!valid) {
            ++i;
            continue;
        }
        if (spells(c)) return i;
        for (qsizetype j = 1; j < length; ++j)
            if (spells(cp1252[static_cast<unsigned char>(data[i + j]) - 0x80])) return i;
        i += length;
    }
    return size;
}

bool Query::mayHoldAll(const char* line, qsizetype size) const {
    // The anchors found as bytes need no more; one that may be spelt otherwise is
    // looked for in the line's folded text, which then answers for all.
    for (size_t i = 1; i < m_anchors.size(); ++i) {
        const Anchor& a = m_anchors[i];
        if (nextAnchor(a, line, 0, size) < size) continue;
        if (nextSpelling(a, line, 0, size) >= size) return false;
        return foldedHoldsAnchors(QByteArrayView(line, size));
    }
    return true;
}

qsizetype Query::lineStart(const char* data, qsizetype floor, qsizetype at) {
    const void* lf = ::memrchr(data + floor, '\n', static_cast<size_t>(at - floor));
    const qsizetype after = lf ? static_cast<const char*>(lf) - data + 1 : floor;
    const void* cr = ::memrchr(data + after, '\r', static_cast<size_t>(at - after));
    return cr ? static_cast<const char*>(cr) - data + 1 : after;
}

qsizetype Query::lineEnd(const char* data, qsizetype at, qsizetype size) {
    const void* lf = std::memchr(data + at, '\n', static_cast<size_t>(size - at));
    const qsizetype end = lf ? static_cast<const char*>(lf) - data : size;
    const void* cr = std::memchr(data + at, '\r', static_cast<size_t>(end - at));
    return cr ? static_cast<const char*>(cr) - data : end;
}

bool Query::forEachCandidateLine(QByteArrayView bytes,
                                 const std::function<bool(qsizetype, qsizetype)>& onLine) const {
    if (m_words.empty()) return true;
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    // The next anchor and the next spelling character are each looked for once: a
    // line found by one leaves the other's place standing when it lies beyond.
    static const Anchor none; // words of no ASCII letters: any non-ASCII character may spell them
    const Anchor& first = m_anchors.empty() ? none : m_anchors.front();
    qsizetype anchorAt = -1;
    qsizetype spellingAt = -1;
    while (pos < size) {
        if (anchorAt < pos) anchorAt = nextAnchor(first, data, pos, size);
        if (spellingAt < pos) spellingAt = nextSpelling(first, data, pos, anchorAt);
        const qsizetype hit = std::min(anchorAt, spellingAt);
        if (hit >= size) return true;
        const qsizetype start = lineStart(data, pos, hit);
        const qsizetype end = lineEnd(data, hit, size);
        // A line with the first anchor's bytes is asked about the others; a line with
        // only a character that may spell part of it is folded once and looked at.
        const QByteArrayView line(data + start, end - start);
        const bool may = anchorAt < end ? mayHoldAll(line.data(), line.size())
                                        : spellsAsRead(first, line) && foldedHoldsAnchors(line);
        if (may && !onLine(start, end - start)) return false;
        pos = end + 1;
        if (spellingAt >= anchorAt) spellingAt = -1; // it was looked for only up to the anchor
    }
    return true;
}

} // namespace search
