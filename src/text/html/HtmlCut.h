#pragma once
// Cutting an HTML verse file into verses. The body is collected line by line in a
// buffer and cut at block tags (paragraphs, line breaks, headings, divisions, scripts);
// each piece, in the letters of the file, is one verse. The QuickTipp reading takes a
// single line that carries a font tag instead.
//
// Everything works on decoded text: the caller decodes the file by its own encoding
// (UTF-8 or Windows-1252) first. Tag tests ignore the case of ASCII letters only, so
// that a position found in the lowered text is the same position in the original.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <functional>
#include <optional>

namespace html {

// Index of the first `needle` (ASCII, lower case) in `text` at or after `from`,
// ignoring the case of ASCII letters in `text`; -1 when absent.
qsizetype indexOfTag(QStringView text, QStringView needle, qsizetype from = 0);
inline bool containsTag(QStringView text, QStringView needle) {
    return indexOfTag(text, needle) >= 0;
}

// The body of a verse file, fed one line at a time (line ends dropped). It holds the
// body flag, the buffer of text not yet cut, and the verses cut so far.
class HtmlVerseCutter {
  public:
    // Asked every so many cuts inside one line, so that a huge line full of tags can
    // be cancelled; false stops the cutting (the line's remaining text stays in the
    // buffer). May be empty.
    std::function<bool()> stillWanted;
    static constexpr int CutsPerCheck = 16;

    // Takes the next line of the file. Returns true once the buffer holds "</body":
    // the caller then stops reading and calls finishBody().
    bool addLine(QStringView line);
    // The end of the body: the text before the first "</body" becomes the last verse
    // (also when it is empty). Call only after addLine() returned true.
    void finishBody();

    bool bodyFound() const { return m_body; }
    bool bodyEnded() const { return m_ended; }
    bool stopped() const { return m_stopped; }
    const QStringList& verses() const { return m_verses; }
    QStringList takeVerses() { return std::move(m_verses); }
    QStringView buffer() const { return QStringView(m_buffer).sliced(m_start); }

    // The cutting loop on the buffer as it stands (public for tests and fuzzing).
    void cut();

  private:
    // First occurrence of each tag of the loop in the buffer. The buffer mostly grows
    // at its end, so an occurrence found stays valid and an absent tag is searched
    // again only in the new text: a body without cutting tags is read in linear time.
    enum Tag {
        Script,
        ScriptEnd,
        ScriptClose,
        Br,
        BrClose,
        P,
        Font,
        PClose,
        H,
        HClose,
        DivClose,
        Div,
        BodyClose,
        TagCount
    };
    struct Seen {
        qsizetype at = -1;   // first occurrence, when found
        qsizetype clear = 0; // no occurrence starts before this
    };
    qsizetype find(Tag tag);
    void forget() { m_seen.fill(Seen{}); }
    void dropStart(qsizetype length);

    QString m_buffer;      // the buffer is m_buffer from m_start on
    qsizetype m_start = 0; // cut verses are dropped from the start lazily
    QStringList m_verses;
    std::array<Seen, TagCount> m_seen{};
    bool m_body = false;
    bool m_ended = false;
    bool m_stopped = false;
};

// The tail of the page after a full read that reached the end of the body.
QString bodyEndTail();

// A full-list read of the decoded text of a verse file.
struct HtmlFullRead {
    QStringList verses;
    QString dateiEnde; // set only when the end of the body was reached
    bool cancelled = false;
};
// `readStep` runs after every line with the number of verses so far, as the status
// panel shows it; returning false cancels the read (Esc). It also decides
// `stillWanted` inside a long line (called with -1 then). May be empty.
HtmlFullRead readHtmlVerses(QStringView text, const std::function<bool(qsizetype)>& readStep = {});

// The lines of a text: CR LF, CR and LF each end a line; the line end is not part of
// the line and a final line end gives no empty last line.
QStringList splitLines(QStringView text);

// QuickTipp: a line is a verse when it holds "<font" or "<FONT", exactly these two.
bool isFontLine(QStringView line);
struct QuickTippDraw {
    std::optional<QString> verse;
    bool cancelled = false;
};
// Draws lines until one is a font line. `drawLine` gives nullopt when the file is at
// its end (tested before every draw); `readStep` runs after every line that is not a
// verse and cancels with false.
QuickTippDraw drawFontLine(const std::function<std::optional<QString>()>& drawLine,
                           const std::function<bool()>& readStep = {});

} // namespace html
