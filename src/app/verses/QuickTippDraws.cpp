#include "app/verses/QuickTippDraws.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "rtf/RtfVerseSpans.h"
#include "text/Encoding.h"
#include "text/Fortune.h"
#include "text/LineReader.h"
#include "text/html/HtmlVerses.h"

namespace {

// Lines drawn before a file that shows no whole verse on them is drawn from its index.
constexpr int LineTries = 8;
// Index records found damaged are read again from an index built anew, once.
constexpr int EntryTries = 4;
// How much of an HTML file's start tells its encoding.
constexpr qsizetype EncodingHead = 8192;

// A uniform verse number. A float of [0, 1) has 24 bits: more verses take two draws.
quint64 drawNumber(quint64 count, const std::function<float()>& random) {
    constexpr double Bits24 = 16777216.0;
    const double r = random();
    double position = r;
    if (count > (1u << 24)) position = (std::floor(r * Bits24) + random()) / Bits24;
    const auto n = static_cast<quint64>(position * static_cast<double>(count));
    return n < count ? n : count - 1;
}

QByteArray readRange(QFile& file, qint64 start, qint64 length) {
    if (!file.seek(start)) return {};
    QByteArray bytes(length, Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), length);
    if (got != length) return {};
    return bytes;
}

// Only a regular file is opened: opening a pipe would wait for a writer.
bool openVerseFile(QFile& file) {
    return QFileInfo(file.fileName()).isFile() &&
           file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

std::function<bool(quint64)> indexProgress(const DrawHooks& hooks) {
    return hooks.indexStep;
}

// A verse entry drawn from the index, trying an index built anew when a record is
// damaged; `use` takes the entry and says whether it gave a verse.
template <typename Use>
bool drawFromIndex(std::unique_ptr<OpenVerseIndex>& index, VerseIndexStore& store,
                   const QString& path, const VerseIndexStore::Build& how, const DrawHooks& hooks,
                   bool& cancelled, Use&& use) {
    bool rebuilt = false;
    for (int i = 0; i < EntryTries && index && index->count() > 0; ++i) {
        const quint64 number =
            hooks.choose ? hooks.choose(index->count()) : drawNumber(index->count(), hooks.random);
        const std::optional<VerseEntry> entry = index->entry(number);
        if (entry && use(*entry)) return true;
        if (entry || rebuilt) continue;
        // A damaged record: the index is not trusted any more.
        rebuilt = true;
        index = store.build(path, how, &cancelled);
        if (cancelled) return false;
    }
    return false;
}

} // namespace

namespace {
html::FileEncoding htmlEncodingOf(QFile& file) {
    if (!file.seek(0)) return html::FileEncoding::Windows1252;
    const QByteArray head = file.read(EncodingHead);
    return html::detectEncoding(head, head.size() >= file.size());
}
} // namespace

VerseIndexStore::Build htmlIndexBuild(const QString& path) {
    QFile file(path);
    if (!openVerseFile(file)) return htmlIndexBuild(html::FileEncoding::Windows1252);
    return htmlIndexBuild(htmlEncodingOf(file));
}

VerseIndexStore::Build htmlIndexBuild(html::FileEncoding encoding) {
    VerseIndexStore::Build how{VerseIndexKind::HtmlVerses, static_cast<quint8>(encoding), {}, {}};
    how.scan = [encoding](QIODevice& device, const SpanSink& onSpan,
                          const ScanProgress& stillWanted) {
        return html::scanHtmlVerseSpans(
            device, encoding,
            [&](const html::VerseSpan& span) { return onSpan(span.start, span.end); }, stillWanted);
    };
    return how;
}

VerseIndexStore::Build rtfIndexBuild() {
    VerseIndexStore::Build how{VerseIndexKind::RtfParagraphs, 0, {}, {}};
    how.scan = [](QIODevice& device, const SpanSink& onSpan, const ScanProgress& stillWanted) {
        return rtf::scanVerseParagraphs(device, onSpan, stillWanted);
    };
    return how;
}

HtmlQuickTipp drawHtmlVerse(const QString& path, VerseIndexStore& store, const DrawHooks& hooks) {
    HtmlQuickTipp result;
    // One handle for the key, the encoding and the verse.
    QFile verses(path);
    if (!openVerseFile(verses)) return result;
    std::optional<VerseFileKey> key;
    std::unique_ptr<OpenVerseIndex> index =
        store.openFor(verses, path, VerseIndexKind::HtmlVerses, key);
    if (!key) return result;
    // An index that fits the file holds the encoding it was read in.
    const auto encoding =
        index ? static_cast<html::FileEncoding>(index->header().encoding) : htmlEncodingOf(verses);
    VerseIndexStore::Build how = htmlIndexBuild(encoding);
    how.stillWanted = indexProgress(hooks);

    // A file laid out one verse per line: a drawn line is the verse, as it always was.
    const bool lineText =
        encoding == html::FileEncoding::Utf8 || encoding == html::FileEncoding::Windows1252;
    if (!hooks.choose && lineText && key->size > 0 && (!index || index->oneVersePerLine())) {
        LineFile file;
        if (!file.open(path)) return result;
        for (int i = 0; i < LineTries; ++i) {
            const QString line = Encoding::decodeText(drawRandomLine(file, hooks.random()));
            if (const std::optional<html::HtmlVerse> verse = html::wholeVerseLine(line)) {
                result.entry = line;
                result.text = verse->text;
                return result;
            }
            if (hooks.lineStep && !hooks.lineStep()) {
                result.cancelled = true;
                return result;
            }
        }
    }

    if (!index) index = store.openOrBuild(path, *key, how, &result.cancelled);
    if (result.cancelled) return result;
    const qint64 size = key->size;
    drawFromIndex(index, store, path, how, hooks, result.cancelled, [&](const VerseEntry& e) {
        if (e.end() > size) return false;
        const QByteArray bytes = readRange(verses, e.start, e.length);
        const std::optional<html::HtmlVerse> verse = html::verseAt(bytes, encoding);
        if (!verse) return false;
        result.entry = verse->html;
        result.text = verse->text;
        return true;
    });
    return result;
}

RtfQuickTipp drawRtfVerse(const QString& path, VerseIndexStore& store, const DrawHooks& hooks) {
    RtfQuickTipp result;
    VerseIndexStore::Build how = rtfIndexBuild();
    how.stillWanted = indexProgress(hooks);

    // The header as word processors lay it out: the lines up to the first with "\par".
    LineFile file;
    if (!file.open(path)) return result;
    QByteArray header;
    QByteArray line;
    bool headerFound = false;
    while (!headerFound && file.readLine(line)) {
        header += line + "\r\n";
        headerFound = line.contains("\\par");
    }
    if (!headerFound) return result;
    const LineDraw drawn = drawLine(file, hooks.random());
    const qint64 size = file.length();
    file.close();
    QByteArray lineDocument = header + drawn.line + "\r\n}";

    std::unique_ptr<OpenVerseIndex> index = store.openOrBuild(path, how, &result.cancelled);
    if (result.cancelled) return result;
    if (!index) {
        // No index can be made (the file went away): the drawn line as it is.
        result.document = lineDocument;
        result.withHeaderParagraph = true;
        return result;
    }

    // The drawn line stands for its paragraph when it is exactly one verse of the index
    // and the header and the line each keep their groups whole.
    const rtf::BraceBalance head = rtf::braceBalance(QByteArrayView(header).sliced(1));
    const rtf::BraceBalance body = rtf::braceBalance(drawn.line);
    const bool wholeGroups = header.startsWith('{') && head.lowest >= 0 && head.end == 0 &&
                             body.lowest >= 0 && body.end == 0;
    if (!hooks.choose && wholeGroups && !drawn.rest) {
        const std::optional<VerseEntry> verse = index->entryStartingAt(drawn.start);
        const qint64 lineEnd = drawn.start + drawn.line.size();
        const qint64 textEnd = drawn.start + drawn.line.trimmed().size();
        if (verse && verse->end() >= textEnd && verse->end() <= lineEnd) {
            result.document = lineDocument;
            result.withHeaderParagraph = true;
            return result;
        }
    }

    const qint64 prefix = index->header().prefix;
    QFile verses(path);
    if (!openVerseFile(verses)) return result;
    const QByteArray documentHead = readRange(verses, 0, prefix);
    drawFromIndex(index, store, path, how, hooks, result.cancelled, [&](const VerseEntry& e) {
        if (e.end() > size || documentHead.size() != prefix) return false;
        const QByteArray paragraph = readRange(verses, e.start, e.length);
        if (paragraph.isEmpty()) return false;
        result.document = rtf::paragraphDocument(documentHead, paragraph);
        return true;
    });
    if (!result.document && !result.cancelled) {
        // No paragraph with text: a document without verses rather than the line drawn.
        result.document = header + "}";
    }
    return result;
}

VerseIndexStore::Build textIndexBuild() {
    VerseIndexStore::Build how{VerseIndexKind::TextLines, 0, {}, {}};
    how.scan = [](QIODevice& device, const SpanSink& onSpan, const ScanProgress& stillWanted) {
        return scanTextLineSpans(device, onSpan, stillWanted);
    };
    return how;
}

VerseIndexStore::Build fortuneIndexBuild() {
    VerseIndexStore::Build how{VerseIndexKind::FortuneEntries, 0, {}, {}};
    how.scan = [](QIODevice& device, const SpanSink& onSpan, const ScanProgress& stillWanted) {
        return fortune::scanEntrySpans(device, onSpan, stillWanted);
    };
    return how;
}

namespace {
// strfile's index of a collection: "NAME.dat"; for "NAME.u8", which Debian links to
// the collection itself, also the index of NAME.
QStringList strfileIndexPaths(const QString& path) {
    QStringList paths{path + QStringLiteral(".dat")};
    if (path.endsWith(QLatin1String(".u8"), Qt::CaseInsensitive))
        paths << path.chopped(3) + QStringLiteral(".dat");
    return paths;
}
} // namespace

std::optional<QString> strfileEntry(const QString& path,
                                    const std::function<quint64(quint64)>& pick, quint64* count) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    const qint64 fileSize = file.size();
    for (const QString& indexPath : strfileIndexPaths(path)) {
        QFile index(indexPath);
        if (!index.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) continue;
        const QByteArray head = index.read(fortune::strfile::HeaderSize);
        const std::optional<fortune::strfile::Header> header =
            fortune::strfile::readHeader(head, index.size());
        if (!header) continue;
        // Offsets in file order end with the file's size: one that does not belongs to
        // another file, or to this one before it changed.
        const bool fileOrder =
            !(header->flags & (fortune::strfile::Random | fortune::strfile::Ordered));
        if (fileOrder) {
            if (!index.seek(fortune::strfile::HeaderSize + 4 * qint64(header->count))) continue;
            if (fortune::strfile::readOffset(index.read(4)) != fileSize) continue;
        }
        const quint64 number = pick(header->count);
        if (number >= header->count) continue;
        if (!index.seek(fortune::strfile::HeaderSize + 4 * qint64(number))) continue;
        const qint64 offset = fortune::strfile::readOffset(index.read(4));
        const qint64 from = std::max<qint64>(0, offset - 4);
        const qint64 length = fortune::strfile::readLength(*header, offset, fileSize);
        if (offset >= fileSize || !file.seek(from)) continue;
        const QByteArray bytes = file.read(length);
        std::optional<QByteArray> entry =
            fortune::strfile::entryAt(bytes, offset, fileSize, *header);
        if (!entry) continue;
        if (header->flags & fortune::strfile::Rotated) entry = fortune::strfile::rot13(*entry);
        if (count) *count = header->count;
        return fortune::entryText(*entry);
    }
    return std::nullopt;
}

namespace {
// Draws one entry of the file through its verse index (built at the first need) and
// hands its bytes to `take`, which returns false for an entry that is no verse. One
// handle serves the key and the entry.
template <typename Take>
void drawWholeEntry(const QString& path, VerseIndexStore& store, const DrawHooks& hooks,
                    VerseIndexStore::Build how, bool& cancelled, Take&& take) {
    how.stillWanted = indexProgress(hooks);
    QFile verses(path);
    if (!openVerseFile(verses)) return;
    std::optional<VerseFileKey> key;
    std::unique_ptr<OpenVerseIndex> index = store.openFor(verses, path, how.kind, key);
    if (!key) return;
    if (!index) index = store.openOrBuild(path, *key, how, &cancelled);
    if (cancelled || !index) return;
    const qint64 size = key->size;
    drawFromIndex(index, store, path, how, hooks, cancelled, [&](const VerseEntry& e) {
        if (e.end() > size) return false;
        const QByteArray bytes = readRange(verses, e.start, e.length);
        return !bytes.isEmpty() && take(bytes);
    });
}
} // namespace

FortuneQuickTipp drawFortuneEntry(const QString& path, VerseIndexStore& store,
                                  const DrawHooks& hooks) {
    FortuneQuickTipp result;
    // A chosen verse is numbered by our own index, which the round and the day share.
    if (!hooks.choose) {
        result.entry =
            strfileEntry(path, [&](quint64 count) { return drawNumber(count, hooks.random); });
        if (result.entry) return result;
    }

    drawWholeEntry(path, store, hooks, fortuneIndexBuild(), result.cancelled,
                   [&](const QByteArray& bytes) {
                       result.entry = fortune::entryText(bytes);
                       return true;
                   });
    return result;
}

TextQuickTipp drawTextVerse(const QString& path, VerseIndexStore& store, const DrawHooks& hooks) {
    TextQuickTipp result;
    drawWholeEntry(path, store, hooks, textIndexBuild(), result.cancelled,
                   [&](const QByteArray& bytes) {
                       result.line = Encoding::decodeText(bytes);
                       return true;
                   });
    return result;
}
