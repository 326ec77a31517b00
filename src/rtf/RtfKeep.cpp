/*
 * Adds a verse paragraph to a kept RTF file by editing bytes, without rebuilding the file through
 * a parser. `scan` is a small tokenizer over raw bytes, and `tablesOf` uses it to find the font
 * and colour tables and read their entries. `keepParagraph` first reads both inputs and writes the
 * verse out as RTF. It then scans the verse's body once to map its font and colour numbers onto
 * the kept file's tables, and once more to rewrite those numbers. The new table entries and the
 * body are added as insertions applied from the back, and the result is read again to check that
 * the verse shows as its last paragraph.
 */
#include "rtf/RtfKeep.h"

#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace rtf {
namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// `start` and `end` are byte offsets into the scanned view. Text tokens are a single byte.
// `paramStart` is where a word's parameter (a minus sign included) would begin, so a caller can
// splice in a new number there.
struct Token {
    enum Kind { Open, Close, Word, Symbol, Text } kind;
    qsizetype start;
    qsizetype end; // a word's end is before its delimiting blank
    QByteArrayView word;
    std::optional<int> param;
    qsizetype paramStart = 0;
};

// Calls `onToken` for every token of `rtf` from `from` on, with the group depth after
// an opening brace and before a closing one; false from `onToken` stops.
void scan(QByteArrayView rtf, qsizetype from,
          const std::function<bool(const Token&, int depth)>& onToken) {
    // `depth` rises before an opening brace is reported and falls only after a closing one is
    // reported, so both braces of a group see the same depth. For "{\rtf1{\fonttbl}}" the outer
    // braces report 1, and the inner braces and \fonttbl report 2.
    int depth = 0;
    qsizetype i = from;
    const qsizetype n = rtf.size();
    while (i < n) {
        const char c = rtf[i];
        Token t{Token::Text, i, i + 1, {}, std::nullopt};
        if (c == '{') {
            t.kind = Token::Open;
            ++depth;
        } else if (c == '}') {
            t.kind = Token::Close;
        } else if (c == '\\' && i + 1 < n && isLetter(rtf[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isLetter(rtf[j]))
                ++j;
            t.kind = Token::Word;
            t.word = rtf.sliced(i + 1, j - i - 1);
            t.paramStart = j;
            qsizetype k = j;
            if (k < n && rtf[k] == '-') ++k;
            if (k < n && isDigit(rtf[k])) {
                while (k < n && isDigit(rtf[k]))
                    ++k;
                t.param = rtf.sliced(j, k - j).toByteArray().toInt();
                j = k;
            }
            t.end = j;
            // \bin is reported as a word, and then its parameter's count of bytes is skipped after
            // one optional blank. The skip is clamped to the end of the input.
            if (t.word == "bin" && t.param && *t.param > 0) {
                // Binary data: its bytes are no RTF, braces among them included.
                qsizetype data = j < n && rtf[j] == ' ' ? j + 1 : j;
                if (!onToken(t, depth)) return;
                i = std::min(n, data + qsizetype(*t.param));
                continue;
            }
        } else if (c == '\\' && i + 1 < n) {
            t.kind = Token::Symbol;
            // An escaped \' covers the backslash, the quote and two hex digits. Any other symbol,
            // such as an escaped brace, takes two bytes, so escaped braces never change the depth.
            // A backslash as the last byte stays a Text token.
            t.end = rtf[i + 1] == '\'' ? std::min(n, i + 4) : i + 2;
        }
        if (!onToken(t, depth)) return;
        if (t.kind == Token::Close) --depth;
        i = t.end;
    }
}

// Where the group that opens at `open` closes, or -1.
qsizetype groupEnd(QByteArrayView rtf, qsizetype open) {
    qsizetype end = -1;
    scan(rtf, open, [&](const Token& t, int depth) {
        // The scan starts at the group's own opening brace, which reports depth 1, so the first
        // closing brace at depth 1 is its match.
        if (t.kind == Token::Close && depth == 1) {
            end = t.start;
            return false;
        }
        return true;
    });
    return end;
}

struct Span {
    qsizetype start = -1; // the opening brace
    qsizetype end = -1;   // the closing brace
    bool found() const { return start >= 0; }
};

struct Tables {
    Span fontGroup;
    Span colorGroup;
    qsizetype afterRtfWord = -1;         // where \rtfN ends
    std::map<int, QByteArray> fontNames; // number -> name as written, lower case
    QList<std::optional<QRgb>> colors;   // in table order; nullopt: the automatic colour
};

Tables tablesOf(QByteArrayView rtf) {
    Tables tables;
    // The tables are groups right inside the document's group.
    bool groupStart = false;
    scan(rtf, 0, [&](const Token& t, int depth) {
        if (t.kind == Token::Word && t.word == "rtf" && tables.afterRtfWord < 0)
            tables.afterRtfWord = t.end;
        if (t.kind == Token::Open) {
            groupStart = depth == 2;
            return true;
        }
        if (groupStart && t.kind == Token::Word) {
            Span* span = t.word == "fonttbl"    ? &tables.fontGroup
                         : t.word == "colortbl" ? &tables.colorGroup
                                                : nullptr;
            if (span && !span->found()) {
                // The word follows its brace directly, so the brace is the byte before the word.
                span->start = t.start - 1;
                span->end = groupEnd(rtf, span->start);
            }
        }
        groupStart = false;
        return true;
    });
    // An unclosed table group has `end` of -1 and is not read.
    if (tables.fontGroup.found() && tables.fontGroup.end > 0) {
        const QByteArrayView group =
            rtf.sliced(tables.fontGroup.start, tables.fontGroup.end - tables.fontGroup.start);
        std::optional<int> number;
        int entryDepth = 0;
        QByteArray name;
        scan(group, 0, [&](const Token& t, int depth) {
            // Entries may be bare at the table's own depth (1) or in braces (2). Name bytes count
            // only at the entry's own depth, so nested groups inside an entry add nothing. Escaped
            // bytes are kept as written. For example, "{\f0\fswiss Arial ;}" gives fontNames[0] =
            // "arial".
            if (t.kind == Token::Word && t.word == "f" && t.param && depth <= 2) {
                number = t.param;
                entryDepth = depth;
                name.clear();
            } else if (number && depth == entryDepth &&
                       (t.kind == Token::Text || t.kind == Token::Symbol)) {
                const QByteArrayView bytes = group.sliced(t.start, t.end - t.start);
                if (bytes == ";") {
                    tables.fontNames[*number] = name.trimmed().toLower();
                    number.reset();
                } else if (bytes != "\r" && bytes != "\n") {
                    name += bytes;
                }
            }
            return true;
        });
    }
    if (tables.colorGroup.found() && tables.colorGroup.end > 0) {
        const QByteArrayView group =
            rtf.sliced(tables.colorGroup.start, tables.colorGroup.end - tables.colorGroup.start);
        int red = 0, green = 0, blue = 0;
        bool any = false;
        // Each ';' at the table's depth closes one entry, and an entry with no component is the
        // automatic colour. "{\colortbl;\red255\green0\blue0;}" gives [nullopt, red], so \cf1
        // means red.
        scan(group, 0, [&](const Token& t, int depth) {
            if (depth != 1) return true;
            if (t.kind == Token::Word && t.param) {
                if (t.word == "red") red = *t.param, any = true;
                if (t.word == "green") green = *t.param, any = true;
                if (t.word == "blue") blue = *t.param, any = true;
            } else if (t.kind == Token::Text && group[t.start] == ';') {
                tables.colors << (any ? std::optional<QRgb>(qRgb(red, green, blue)) : std::nullopt);
                red = green = blue = 0;
                any = false;
            }
            return true;
        });
    }
    return tables;
}

bool isFontWord(QByteArrayView word) {
    return word == "f" || word == "af";
}
bool isColorWord(QByteArrayView word) {
    return word == "cf" || word == "cb" || word == "highlight" || word == "chcbpat" ||
           word == "chcfpat" || word == "cbpat" || word == "cfpat" || word == "ulc";
}

// The position of the document's final closing brace when `rtf` is one complete
// group (trailing blanks and NULs allowed after it), else -1.
qsizetype finalBrace(QByteArrayView rtf) {
    qsizetype open = 0;
    // Bytes before the first opening brace are skipped.
    while (open < rtf.size() && rtf[open] != '{')
        ++open;
    if (open == rtf.size()) return -1;
    const qsizetype end = groupEnd(rtf, open);
    if (end < 0) return -1;
    for (qsizetype i = end + 1; i < rtf.size(); ++i)
        if (rtf[i] != ' ' && rtf[i] != '\r' && rtf[i] != '\n' && rtf[i] != '\t' && rtf[i] != '\0')
            return -1;
    return end;
}

QString comparable(const QString& text) {
    return text.simplified();
}

// An empty kept file starts from this: an empty font table and no colour table.
constexpr QByteArrayView NewDocument = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl}\r\n"
                                       "\\viewkind4\\uc1\r\n}\r\n";

} // namespace

KeptDocument keepParagraph(QByteArrayView kept, QByteArrayView verse) {
    QTextDocument verseDoc;
    if (read(verse, &verseDoc) == ReadStatus::NotRtf)
        verseDoc.setPlainText(QString::fromUtf8(verse));
    const QString text = comparable(verseDoc.toPlainText());
    if (text.isEmpty()) return {KeepOutcome::Empty, {}};

    // The verse's paragraphs with text, as the writer writes them.
    QTextBlock first = verseDoc.firstBlock();
    // The verse's simplified text is not empty, so some block has non-blank text and both `first`
    // and `last` end up valid.
    while (first.isValid() && first.text().trimmed().isEmpty())
        first = first.next();
    QTextBlock last = verseDoc.lastBlock();
    while (last.isValid() && last.text().trimmed().isEmpty())
        last = last.previous();
    const QByteArray paragraph = write(verseDoc, first.position(), last.position() + last.length());

    // A kept file holding only white space is treated like an empty one.
    QByteArray document = kept.trimmed().isEmpty() ? NewDocument.toByteArray() : kept.toByteArray();
    if (!looksLikeRtf(document)) return {KeepOutcome::NotValid, {}};
    const qsizetype close = finalBrace(document);
    if (close < 0) return {KeepOutcome::NotValid, {}};
    QTextDocument keptDoc;
    if (read(document, &keptDoc) != ReadStatus::Ok) return {KeepOutcome::NotValid, {}};
    for (QTextBlock b = keptDoc.firstBlock(); b.isValid(); b = b.next())
        if (comparable(b.text()) == text) return {KeepOutcome::AlreadyKept, {}};

    // The paragraph's body: from its \pard up to the document's closing brace.
    const Tables own = tablesOf(paragraph);
    // If the writer wrote neither table, `headEnd` is -1 and \pard is searched for from the start.
    const qsizetype headEnd = std::max(own.fontGroup.end, own.colorGroup.end);
    const qsizetype bodyStart = paragraph.indexOf("\\pard", headEnd < 0 ? 0 : headEnd);
    const qsizetype bodyEnd = finalBrace(paragraph);
    if (bodyStart < 0 || bodyEnd < bodyStart) return {KeepOutcome::NotValid, {}};
    // The body leaves out the writer's final closing brace, so it can go inside the kept
    // document's group.
    const QByteArrayView body =
        QByteArrayView(paragraph).sliced(bodyStart, bodyEnd - bodyStart).trimmed();

    Tables tables = tablesOf(document);
    QHash<int, int> fontMap;
    QHash<int, int> colorMap;
    QByteArray newFonts;
    QByteArray newColors;
    // std::map is ordered, so new fonts are numbered past the highest existing number. With fonts
    // 0, 1 and 5 the first new one is 6.
    int nextFont = tables.fontNames.empty() ? 0 : tables.fontNames.rbegin()->first + 1;
    bool endsWithPar = false;
    // `endsWithPar` is true only when the last word is \par and no printable text follows it.
    // Braces and symbols leave it unchanged.
    scan(body, 0, [&](const Token& t, int) {
        if (t.kind == Token::Word)
            endsWithPar = t.word == "par";
        else if (t.kind == Token::Text && !QByteArrayView(" \r\n").contains(body[t.start]))
            endsWithPar = false;
        if (t.kind != Token::Word || !t.param) return true;
        const int index = *t.param;
        // Each font number is mapped only once. A number missing from the verse's own table stays
        // unmapped and is copied as written.
        if (isFontWord(t.word) && !fontMap.contains(index)) {
            const auto named = own.fontNames.find(index);
            if (named == own.fontNames.end()) return true;
            const auto same =
                std::find_if(tables.fontNames.begin(), tables.fontNames.end(),
                             [&](const auto& f) { return f.second == named->second; });
            if (same != tables.fontNames.end()) {
                fontMap.insert(index, same->first);
            } else {
                // The writer's own entry, renumbered.
                const qsizetype from = paragraph.indexOf("{\\f" + QByteArray::number(index) + "\\");
                const qsizetype to = from < 0 ? -1 : paragraph.indexOf(";}", from);
                if (from < 0 || to < 0) return true;
                QByteArray entry = paragraph.mid(from, to + 2 - from);
                entry.replace(0, 3 + QByteArray::number(index).size(),
                              "{\\f" + QByteArray::number(nextFont));
                newFonts += entry;
                tables.fontNames[nextFont] = named->second;
                fontMap.insert(index, nextFont++);
            }
        } else if (isColorWord(t.word) && !colorMap.contains(index)) {
            // Index 0, indexes past the verse's table and automatic entries stay unmapped.
            if (index <= 0 || index >= own.colors.size() || !own.colors[index]) return true;
            const QRgb rgb = *own.colors[index];
            // Colours are matched by exact value. If the kept table is [auto, red] and the verse's
            // \cf1 is blue, blue is added at 2 and 1 is mapped to 2.
            qsizetype at = tables.colors.indexOf(std::optional<QRgb>(rgb));
            if (at < 0) {
                // A table that is new begins with the automatic colour, as every
                // writer's does, so that no reference means a colour by accident.
                if (tables.colors.isEmpty()) {
                    tables.colors << std::nullopt;
                    newColors += ';';
                }
                at = tables.colors.size();
                tables.colors << rgb;
                newColors += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                             QByteArray::number(qGreen(rgb)) + "\\blue" +
                             QByteArray::number(qBlue(rgb)) + ';';
            }
            colorMap.insert(index, int(at));
        }
        return true;
    });

    // The document's own character state (hidden text, capitals ...) must not reach
    // into the verse: \plain sets it back, \pard leaves a table or a frame.
    QByteArray renumbered = "\\uc1\\pard\\plain";
    qsizetype copied = 0;
    scan(body, 0, [&](const Token& t, int) {
        if (t.kind != Token::Word || !t.param) return true;
        const QHash<int, int>* map = isFontWord(t.word)    ? &fontMap
                                     : isColorWord(t.word) ? &colorMap
                                                           : nullptr;
        if (!map || !map->contains(*t.param)) return true;
        renumbered += body.sliced(copied, t.paramStart - copied);
        renumbered += QByteArray::number(map->value(*t.param));
        copied = t.end;
        return true;
    });
    renumbered += body.sliced(copied);
    if (!endsWithPar) renumbered += "\\par";

    // The last paragraph of the document may still be open (a word processor leaves
    // out its \par): it is ended first, so that the verse is a paragraph of its own.
    const bool lastOpen = !keptDoc.lastBlock().text().isEmpty();

    // Edits from the back, so that the earlier positions stay right.
    struct Edit {
        qsizetype at;
        QByteArray bytes;
    };
    QList<Edit> edits;
    QByteArray tail;
    // The added text starts on a line of its own.
    if (close > 0 && document[close - 1] != '\n') tail += "\r\n";
    if (lastOpen) tail += "\\par\r\n";
    tail += renumbered + "\r\n";
    edits << Edit{close, tail};
    // New colour entries go just before the colour table's closing brace, after the ones already
    // there, which keeps the indexes chosen above.
    if (!newColors.isEmpty() && tables.colorGroup.found() && tables.colorGroup.end > 0)
        edits << Edit{tables.colorGroup.end, newColors};
    const qsizetype fontsEnd =
        tables.fontGroup.found() && tables.fontGroup.end > 0 ? tables.fontGroup.end : -1;
    if (!newColors.isEmpty() && !(tables.colorGroup.found() && tables.colorGroup.end > 0)) {
        const QByteArray group = "{\\colortbl " + newColors + "}";
        // Without a colour table, one is created after the font table's closing brace or, without
        // that, right after \rtfN.
        edits << Edit{fontsEnd >= 0 ? fontsEnd + 1 : std::max<qsizetype>(tables.afterRtfWord, 0),
                      fontsEnd >= 0 ? "\r\n" + group : group};
    }
    if (!newFonts.isEmpty()) {
        if (fontsEnd >= 0)
            edits << Edit{fontsEnd, newFonts};
        else
            edits << Edit{std::max<qsizetype>(tables.afterRtfWord, 0),
                          "{\\fonttbl" + newFonts + "}"};
    }
    // Edits are applied in descending order of position. Stability matters when two edits share a
    // position. With neither table present, the colour group is listed first and inserted first,
    // and the font group is then inserted at the same spot ahead of it, giving
    // "{\fonttbl...}{\colortbl...}".
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.at > b.at; });
    for (const Edit& edit : edits)
        document.insert(edit.at, edit.bytes);
    // A document that swallows what is added to it (its own group turned into a
    // destination, say) is no document to keep verses in.
    QTextDocument check;
    // The edited bytes must still read as RTF, and their last non-blank paragraph must be the
    // verse, or the kept file is reported as not valid.
    if (read(document, &check) != ReadStatus::Ok) return {KeepOutcome::NotValid, {}};
    QTextBlock shown = check.lastBlock();
    while (shown.isValid() && shown.text().trimmed().isEmpty())
        shown = shown.previous();
    if (!shown.isValid() || comparable(shown.text()) != text) return {KeepOutcome::NotValid, {}};
    return {KeepOutcome::Added, document};
}

} // namespace rtf
