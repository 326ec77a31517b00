#pragma once
// HTML verse files read as a browser reads them: the file is parsed by a real HTML5
// parser and the verses are taken from the document tree, each paragraph, heading,
// list item, table cell, block quote, definition, <div> without block children, and
// each line ended by a <br>. Text follows HTML's white-space rules; script, style,
// template and comments give none; a block with no visible text is no verse.
//
// Besides the whole-file read, the reader gives the byte range of every verse, so
// that a verse index can draw one verse later with one seek and one read.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

namespace html {

// How a verse file's bytes are decoded: by its byte-order mark, else its <meta>
// charset, else UTF-8 when the bytes are valid UTF-8, else Windows-1252.
enum class FileEncoding : quint8 { Utf8 = 1, Windows1252 = 2, Utf16LE = 3, Utf16BE = 4 };
// `head`: the first bytes of the file (a few KiB are enough for the mark and the
// <meta>); `whole`: true when `head` is the whole file.
FileEncoding detectEncoding(QByteArrayView head, bool whole);

// A stretch of the file's bytes, [start, end).
struct VerseSpan {
    qint64 start = 0;
    qint64 end = 0;
};

struct HtmlVerse {
    QString html;   // the verse's HTML for the generated page, formatting kept
    QString text;   // its text as a browser shows it
    VerseSpan span; // the bytes of the file it was taken from
};

// Every verse of a whole file. `stillWanted` is asked now and then with the number of
// verses found so far; false cancels (the verses found so far are kept).
struct HtmlVerseRead {
    std::vector<HtmlVerse> verses;
    bool cancelled = false;
};
HtmlVerseRead readHtmlVerses(QByteArrayView file,
                             const std::function<bool(qsizetype)>& stillWanted = {});

// Every verse of a file read from `file` in pieces (memory stays bounded), handed
// over as it is found, its HTML and text in UTF-8 (valid only during the call).
// `onVerse` returning false stops the read; `stillWanted` is asked between pieces with
// the bytes read so far, false cancels. Returns true when the whole file was read.
struct HtmlVerseUtf8 {
    QByteArrayView html;
    QByteArrayView text;
    VerseSpan span;
};
bool forEachHtmlVerse(QIODevice& file, const std::function<bool(const HtmlVerseUtf8&)>& onVerse,
                      const std::function<bool(qint64)>& stillWanted = {});

// The byte ranges of the verses of a file of any size, in file order (but for text
// that the parser moves, as browsers do, out of a broken table to before it), read from
// `file` in pieces (memory stays bounded). `onVerse` returning false stops the scan;
// `stillWanted` is asked now and then with the bytes read so far, false cancels.
// Returns false when cancelled or stopped.
bool scanHtmlVerseSpans(QIODevice& file, FileEncoding encoding,
                        const std::function<bool(const VerseSpan&)>& onVerse,
                        const std::function<bool(qint64)>& stillWanted = {});

// The verse in the bytes of one span (read from the file at that span); nothing when
// they hold no visible text.
std::optional<HtmlVerse> verseAt(QByteArrayView spanBytes, FileEncoding encoding);

// A line drawn from a file laid out one verse per line: the verse when the line holds
// exactly one whole verse (a block that starts and ends on this line, or a line of
// inline text ended by a <br>), nothing otherwise.
std::optional<HtmlVerse> wholeVerseLine(QStringView line);

} // namespace html
