/*
 * Searches a verse file, or a verse list held in memory, for a query and hands each hit to the
 * caller's hooks. Plain text files are read in pieces and cut into whole lines, with a byte-level
 * path that turns most hit lines into UTF-8 without decoding them. RTF, HTML and fortune files are
 * walked verse by verse over byte spans, which come from a stored verse index when one opens and
 * otherwise from a scan of the file. A search ends as Done, as Stopped when a hook declines, as
 * Unreadable when the file cannot be opened, or as Vanished when a read fails or the file has
 * shrunk. searchFile chooses the path by kind.
 */
#include "app/search/FileSearch.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "app/verses/QuickTippDraws.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfVerseSpans.h"
#include "text/Encoding.h"
#include "text/Fortune.h"
#include "text/html/HtmlText.h"
#include "text/html/HtmlVerses.h"

namespace {

// A text file is read in pieces of this size; a line longer than the longest piece
// is searched in pieces of it, as no verse is that long.
constexpr qsizetype Piece = 4 << 20;
// A line with no end keeps doubling the buffer from 4 MiB. Once the buffer holds 64 MiB or more
// without a line end, the whole piece is searched as one line.
constexpr qsizetype LongestLine = 64 << 20;

// Turns CRLF, CR, U+2028 and U+2029 into LF, then trims the text. CRLF is replaced first so that
// it becomes one LF, not two. The scan at the top avoids the replace passes for the common text
// that has none of these characters.
QString shownLines(QString text) {
    const bool breaks = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
    });
    if (!breaks) return text.trimmed();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar(0x2028), u'\n');
    text.replace(QChar(0x2029), u'\n');
    return text.trimmed();
}

// Each Windows-1252 byte from 0x80 in UTF-8, as the file's decoder reads it alone and
// in a line alike (one character per byte, no state).
const std::array<QByteArray, 128>& windows1252Utf8() {
    // Built on first use and kept; the table is indexed by the byte minus 0x80.
    static const std::array<QByteArray, 128> table = [] {
        std::array<QByteArray, 128> t;
        for (int b = 0; b < 128; ++b) {
            const char byte = static_cast<char>(0x80 + b);
            t[static_cast<size_t>(b)] =
                Encoding::fromWindows1252(QByteArrayView(&byte, 1)).toUtf8();
        }
        return t;
    }();
    return table;
}

bool isAsciiSpace(char c) {
    // Space and \t through \r, the ASCII characters that trimmed() removes.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// shownLines(Encoding::decodeText(line)) in UTF-8, appended to `out`. Nearly every
// line, UTF-8 or Windows-1252, ends in ASCII each side once trimmed and has no Unicode
// line separator: its bytes are taken as they are, or each byte from the code page's
// table. Any other line goes through the string.
void appendShownUtf8(QByteArrayView line, std::string& out) {
    const char* data = line.data();
    qsizetype lo = 0;
    qsizetype hi = line.size();
    // This ASCII trimming equals trimmed() only when the kept bytes begin and end in ASCII, which
    // plain checks next. A line that begins or ends in a high byte might have a non-ASCII space
    // there, so it goes through the string instead.
    while (lo < hi && isAsciiSpace(data[lo]))
        ++lo;
    while (hi > lo && isAsciiSpace(data[hi - 1]))
        --hi;
    const auto high = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    const QByteArrayView kept(data + lo, hi - lo);
    bool plain = kept.isEmpty() || (!high(kept.front()) && !high(kept.back()));
    // ASCII is UTF-8 too: taken as it is.
    const bool utf8 = plain && Encoding::isValidUtf8(line);
    if (utf8) {
        // No line or paragraph separator (E2 80 A8, E2 80 A9) inside.
        const char* const stop = kept.data() + kept.size();
        // memchr jumps from one E2 byte to the next, and only those are checked for the three-byte
        // separators.
        for (const char* p = kept.data(); plain;) {
            p = static_cast<const char*>(std::memchr(p, '\xE2', static_cast<size_t>(stop - p)));
            if (!p) break;
            // For example, "a" E2 80 A8 "b" makes plain false, so the line goes through shownLines
            // and the separator becomes LF.
            plain = !(stop - p >= 3 && p[1] == '\x80' && (p[2] == '\xA8' || p[2] == '\xA9'));
            ++p;
        }
    }
    if (!plain) {
        const QByteArray shown = shownLines(Encoding::decodeText(line)).toUtf8();
        out.append(shown.constData(), static_cast<size_t>(shown.size()));
    } else if (utf8) {
        out.append(kept.data(), static_cast<size_t>(kept.size()));
    } else {
        // A line that is not valid UTF-8 but is plain is mapped byte by byte: ASCII as it is, each
        // high byte through the table.
        const auto& table = windows1252Utf8();
        for (char c : kept) {
            if (!high(c)) {
                out += c;
            } else {
                const QByteArray& u = table[static_cast<unsigned char>(c) - 0x80];
                out.append(u.constData(), static_cast<size_t>(u.size()));
            }
        }
    }
}

// A hit to the hook that takes it.
bool handOver(const SearchHooks& hooks, const SearchHit& hit) {
    // onHitUtf8 takes precedence when it is set; otherwise onHit receives the QString hit.
    if (hooks.onHitUtf8) return hooks.onHitUtf8(hit.number, hit.text.toUtf8());
    return hooks.onHit(hit);
}

// The RTF bytes are parsed into a QTextDocument, and its plain text gets the same line handling as
// every other kind.
QString rtfPlainText(QByteArrayView document) {
    QTextDocument doc;
    rtf::read(document, &doc);
    return shownLines(doc.toPlainText());
}

// Anything that is not a regular file, such as a directory or a device, is refused before it is
// opened.
bool openRegular(QFile& file) {
    return QFileInfo(file.fileName()).isFile() &&
           file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

// Whether the file searched is still there, as long as what was read of it.
bool stillThere(const QString& path, qint64 read) {
    // A file that was removed, or is now shorter than the bytes already read, counts as gone; a
    // file that grew still counts as there.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_size >= read;
}

SearchEnd searchText(const QString& path, const search::Query& query, const SearchHooks& hooks) {
    QFile file(path);
    if (!openRegular(file)) return SearchEnd::Unreadable;
    QByteArray buffer(Piece, Qt::Uninitialized);
    std::string shown;     // a hit's text in UTF-8, for onHitUtf8
    qsizetype carried = 0; // bytes of a line begun in the piece before
    qint64 offset = 0;     // the file offset of buffer[0]
    bool first = true;
    bool stopped = false;
    for (;;) {
        // A full buffer still holding one unfinished line is doubled so the next read has room.
        if (carried == buffer.size()) buffer.resize(buffer.size() * 2);
        const qint64 got = file.read(buffer.data() + carried, buffer.size() - carried);
        if (got < 0) return SearchEnd::Vanished;
        const qsizetype filled = carried + static_cast<qsizetype>(got);
        // A read of 0 bytes means end of file. The carried bytes then form the last line and are
        // searched without any cut.
        const bool atEnd = got == 0;
        qsizetype from = 0;
        // Only the first piece can begin with a BOM. Its 3 bytes are skipped but still counted in
        // offset, so hit numbers remain file offsets.
        if (first && filled >= 3 && Encoding::hasUtf8Bom(QByteArrayView(buffer).first(3))) from = 3;
        first = false;
        // Whole lines only; the rest waits for the next piece.
        qsizetype cut = filled;
        // The cut moves back to just after the last CR or LF. For example, the piece "ab\ncd"
        // gives cut 3, and "cd" is carried into the next read.
        if (!atEnd) {
            while (cut > from && buffer[cut - 1] != '\n' && buffer[cut - 1] != '\r')
                --cut;
            // A piece with no line end at all is carried whole and the file read further, until
            // the buffer reaches LongestLine.
            if (cut == from) {
                if (filled < LongestLine) {
                    carried = filled;
                    continue;
                }
                cut = filled;
            }
        }
        const char* data = buffer.constData();
        const bool completed = query.forEachCandidateLine(
            QByteArrayView(data + from, cut - from), [&](qsizetype start, qsizetype length) {
                const QByteArrayView bytes(data + from + start, length);
                if (!query.matchesLine(bytes)) return true;
                // A hit's number is the byte offset of its line in the file.
                const qint64 number = offset + from + start;
                if (hooks.onHitUtf8) {
                    shown.clear();
                    appendShownUtf8(bytes, shown);
                    return hooks.onHitUtf8(number, QByteArrayView(shown.data(), shown.size()));
                }
                // When textWanted returns false, onHit gets a hit with only its number, and the
                // line is not decoded.
                if (hooks.textWanted && !hooks.textWanted())
                    return hooks.onHit(SearchHit{number, QString(), QString()});
                const QString line = Encoding::decodeText(bytes);
                return hooks.onHit(SearchHit{number, shownLines(line), line});
            });
        if (!completed) stopped = true;
        // Bytes after the cut move to the front of the buffer and are read on as the start of the
        // next piece.
        std::memmove(buffer.data(), buffer.constData() + cut, static_cast<size_t>(filled - cut));
        carried = filled - cut;
        offset += cut;
        // stillWanted receives the file offset reached so far.
        if (stopped || (hooks.stillWanted && !hooks.stillWanted(offset))) return SearchEnd::Stopped;
        if (atEnd) break;
    }
    // After the end of file, the file must still be at least as long as what was read, or the
    // search counts as Vanished.
    return stillThere(path, offset) ? SearchEnd::Done : SearchEnd::Vanished;
}

// The byte ranges of the verses of a file: from its stored verse index, else from the
// kind's scan. `onSpan` returning false stops.
bool forEachSpan(const QString& path, const VerseIndexStore::Build& how, VerseIndexStore& indexes,
                 const std::function<bool(qint64, qint64)>& onSpan,
                 const std::function<bool(qint64)>& stillWanted, VerseIndexHeader* header) {
    QFile file(path);
    if (!openRegular(file)) return false;
    std::optional<VerseFileKey> key;
    // When a stored index opens, its spans are used without scanning, and entries that cannot be
    // read are skipped. Its header replaces the caller's, including the encoding.
    std::unique_ptr<OpenVerseIndex> index = indexes.openFor(file, path, how.kind, key);
    if (index) {
        if (header) *header = index->header();
        for (quint64 n = 0; n < index->count(); ++n) {
            const std::optional<VerseEntry> entry = index->entry(n);
            if (!entry) continue;
            if (!onSpan(entry->start, entry->end())) return false;
        }
        return true;
    }
    // The handle is rewound before the scan, as openFor works on the same file.
    if (!file.seek(0)) return false;
    return how.scan(file, onSpan, stillWanted);
}

// Reads the verses' bytes in file order through a handle of its own.
class SpanReader {
  public:
    // read returns nullopt on a failed seek or a short read, for example when the file was cut
    // after its spans were found.
    explicit SpanReader(const QString& path) : m_file(path) { m_open = openRegular(m_file); }
    bool isOpen() const { return m_open; }
    std::optional<QByteArray> read(qint64 start, qint64 end) {
        if (!m_file.seek(start)) return std::nullopt;
        QByteArray bytes = m_file.read(end - start);
        if (bytes.size() != end - start) return std::nullopt;
        return bytes;
    }

  private:
    QFile m_file;
    bool m_open = false;
};

SearchEnd searchSpans(const QString& path, VerseKind kind, const search::Query& query,
                      VerseIndexStore& indexes, const SearchHooks& hooks) {
    SpanReader reader(path);
    if (!reader.isOpen()) return SearchEnd::Unreadable;
    bool stopped = false;
    bool cutShort = false;
    qint64 reached = 0;
    QByteArray rtfHeader;
    bool rtfHeaderKnown = false;
    VerseIndexHeader header;
    // Once stopped is set it stays set, so every later call refuses as well.
    const auto wanted = [&](qint64 done) {
        if (hooks.stillWanted && !hooks.stillWanted(done)) stopped = true;
        return !stopped;
    };
    // Only verses that match reach the hooks. The hit carries the verse's plain text for display
    // and its raw entry.
    const auto take = [&](qint64 start, const QString& text, const QString& entry) {
        if (!query.matches(text)) return true;
        if (!handOver(hooks, SearchHit{start, shownLines(text), entry})) stopped = true;
        return !stopped;
    };

    VerseIndexStore::Build how;
    if (kind == VerseKind::Rtf)
        how = rtfIndexBuild();
    else if (kind == VerseKind::Html)
        how = htmlIndexBuild(path);
    else
        how = fortuneIndexBuild();
    // The build's encoding is the default. forEachSpan replaces it with the stored header when an
    // index opens.
    header.encoding = how.encoding;

    // Without a stored HTML index, one pass of forEachHtmlVerse gives both the spans and the text,
    // instead of a scan followed by a second read of every span. When an index does open here, the
    // code falls through to the span path.
    if (kind == VerseKind::Html) {
        // Without a stored index the reader itself goes through the file once.
        QFile probe(path);
        std::optional<VerseFileKey> key;
        if (!openRegular(probe)) return SearchEnd::Unreadable;
        if (!indexes.openFor(probe, path, VerseIndexKind::HtmlVerses, key)) {
            if (!probe.seek(0)) return SearchEnd::Vanished;
            html::forEachHtmlVerse(
                probe,
                [&](const html::HtmlVerseUtf8& verse) {
                    // reached is updated before take, so the final stillThere check covers this
                    // verse.
                    reached = verse.span.end;
                    return take(verse.span.start, QString::fromUtf8(verse.text),
                                QString::fromUtf8(verse.html)) &&
                           wanted(reached);
                },
                wanted);
            if (stopped) return SearchEnd::Stopped;
            return stillThere(path, reached) ? SearchEnd::Done : SearchEnd::Vanished;
        }
    }

    const auto onSpan = [&](qint64 start, qint64 end) {
        const std::optional<QByteArray> bytes = reader.read(start, end);
        if (!bytes) {
            cutShort = true;
            return false;
        }
        reached = end;
        bool go = true;
        if (kind == VerseKind::Rtf) {
            if (!rtfHeaderKnown) {
                // Everything before the first verse is the document's header.
                const qint64 prefix = header.prefix > 0 ? header.prefix : start;
                rtfHeader = reader.read(0, prefix).value_or(QByteArray());
                rtfHeaderKnown = true;
            }
            // Each paragraph is wrapped in the header to form a document of its own. Its Latin-1
            // text is the entry, which plainEntryText turns back with toLatin1.
            const QByteArray document = rtf::paragraphDocument(rtfHeader, *bytes);
            go = take(start, rtfPlainText(document), QString::fromLatin1(document));
        } else if (kind == VerseKind::Html) {
            const auto encoding = static_cast<html::FileEncoding>(header.encoding);
            // A span that does not give a verse is skipped without a hit.
            if (const std::optional<html::HtmlVerse> verse = html::verseAt(*bytes, encoding))
                go = take(start, verse->text, verse->html);
        } else if (query.mayMatch(*bytes)) {
            const QString entry = fortune::entryText(*bytes);
            go = take(start, entry, entry);
        }
        return go && wanted(end);
    };
    const bool completed = forEachSpan(path, how, indexes, onSpan, wanted, &header);
    if (stopped) return SearchEnd::Stopped;
    // A short read, a failed walk or a file that has shrunk all end as Vanished, while a stop by
    // the hooks is already handled above.
    if (cutShort || !completed || !stillThere(path, reached)) return SearchEnd::Vanished;
    return SearchEnd::Done;
}

} // namespace

QString plainEntryText(const QString& entry, VerseKind kind) {
    switch (kind) {
    case VerseKind::Rtf:
        return rtfPlainText(entry.toLatin1());
    case VerseKind::Html:
        return shownLines(html::plainText(entry));
    default:
        return shownLines(entry);
    }
}

SearchEnd searchList(const VerseList& verses, VerseKind kind, const search::Query& query,
                     const SearchHooks& hooks) {
    // The list counts from 1. A hit's number is its list index, not a byte offset, and stillWanted
    // gets the number of entries done.
    for (qsizetype i = 1; i <= verses.count(); ++i) {
        const QString entry = verses.at(i);
        const QString text = plainEntryText(entry, kind);
        if (query.matches(text) && !handOver(hooks, SearchHit{i, text, entry}))
            return SearchEnd::Stopped;
        if (hooks.stillWanted && !hooks.stillWanted(i)) return SearchEnd::Stopped;
    }
    return SearchEnd::Done;
}

SearchEnd searchFile(const QString& path, VerseKind kind, const search::Query& query,
                     VerseIndexStore& indexes, const SearchHooks& hooks) {
    // RTF, HTML and fortune files are searched verse by verse; every other kind is searched line
    // by line.
    if (kind == VerseKind::Rtf || kind == VerseKind::Html || kind == VerseKind::Fortune)
        return searchSpans(path, kind, query, indexes, hooks);
    return searchText(path, query, hooks);
}
