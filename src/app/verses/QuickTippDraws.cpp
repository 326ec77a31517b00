#include "app/verses/QuickTippDraws.h"

#include <QFile>
#include <cmath>

#include "rtf/RtfVerseSpans.h"
#include "text/Encoding.h"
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

QByteArray readRange(const QString& path, qint64 start, qint64 length) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(start)) return {};
    QByteArray bytes(length, Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), length);
    if (got != length) return {};
    return bytes;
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
        const std::optional<VerseEntry> entry =
            index->entry(drawNumber(index->count(), hooks.random));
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

VerseIndexStore::Build htmlIndexBuild(const QString& path) {
    LineFile file;
    html::FileEncoding encoding = html::FileEncoding::Windows1252;
    if (file.open(path)) {
        const QByteArray head = file.head(EncodingHead);
        encoding = html::detectEncoding(head, head.size() >= file.length());
    }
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
    VerseIndexStore::Build how = htmlIndexBuild(path);
    how.stillWanted = indexProgress(hooks);
    const auto encoding = static_cast<html::FileEncoding>(how.encoding);
    const std::optional<VerseFileKey> key = verseFileKey(path);
    if (!key) return result;
    std::unique_ptr<OpenVerseIndex> index = store.open(*key, how.kind);

    // A file laid out one verse per line: a drawn line is the verse, as it always was.
    const bool lineText =
        encoding == html::FileEncoding::Utf8 || encoding == html::FileEncoding::Windows1252;
    if (lineText && key->size > 0 && (!index || index->oneVersePerLine())) {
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

    if (!index) index = store.openOrBuild(path, how, &result.cancelled);
    if (result.cancelled) return result;
    const qint64 size = key->size;
    drawFromIndex(index, store, path, how, hooks, result.cancelled, [&](const VerseEntry& e) {
        if (e.end() > size) return false;
        const QByteArray bytes = readRange(path, e.start, e.length);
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
    QByteArray spec = header + drawn.line + "\r\n}";

    std::unique_ptr<OpenVerseIndex> index = store.openOrBuild(path, how, &result.cancelled);
    if (result.cancelled) return result;
    if (!index) {
        // No index can be made (the file went away): the drawn line as it is.
        result.document = spec;
        result.withHeaderParagraph = true;
        return result;
    }

    // The drawn line stands for its paragraph when it is exactly one verse of the index
    // and the header and the line each keep their groups whole.
    const rtf::BraceBalance head = rtf::braceBalance(QByteArrayView(header).sliced(1));
    const rtf::BraceBalance body = rtf::braceBalance(drawn.line);
    const bool wholeGroups = header.startsWith('{') && head.lowest >= 0 && head.end == 0 &&
                             body.lowest >= 0 && body.end == 0;
    if (wholeGroups && !drawn.rest) {
        const std::optional<VerseEntry> verse = index->entryStartingAt(drawn.start);
        const qint64 lineEnd = drawn.start + drawn.line.size();
        const qint64 textEnd = drawn.start + drawn.line.trimmed().size();
        if (verse && verse->end() >= textEnd && verse->end() <= lineEnd) {
            result.document = spec;
            result.withHeaderParagraph = true;
            return result;
        }
    }

    const qint64 prefix = index->header().prefix;
    const QByteArray documentHead = readRange(path, 0, prefix);
    drawFromIndex(index, store, path, how, hooks, result.cancelled, [&](const VerseEntry& e) {
        if (e.end() > size || documentHead.size() != prefix) return false;
        const QByteArray paragraph = readRange(path, e.start, e.length);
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
