#include "text/kept/KeptVerses.h"

#include "text/Encoding.h"
#include "text/Fortune.h"
#include "text/LineReader.h"

namespace kept {
namespace {

// A file that holds NUL bytes is no text a user wrote; appending to it would only
// bury the verse in it.
bool looksBinary(QByteArrayView file) {
    return file.contains('\0');
}

// The line end the file uses already; a new file gets this system's.
QByteArrayView lineEndOf(QByteArrayView file) {
    const qsizetype lf = file.indexOf('\n');
    if (lf > 0 && file[lf - 1] == '\r') return "\r\n";
    if (lf >= 0) return "\n";
    if (file.contains('\r')) return "\r";
    return "\n";
}

bool endsWithLineEnd(QByteArrayView file) {
    return file.isEmpty() || file.back() == '\n' || file.back() == '\r';
}

// The bytes of `text` for a file that is UTF-8 or Windows-1252; *whole set when the
// file must be turned to UTF-8 first because Windows-1252 cannot hold the text.
QByteArray encodedFor(QByteArrayView file, QStringView text, bool* toUtf8) {
    *toUtf8 = false;
    if (Encoding::hasUtf8Bom(file) || Encoding::isValidUtf8(file)) return text.toUtf8();
    bool lossless = false;
    QByteArray bytes = Encoding::toWindows1252(text, &lossless);
    if (lossless) return bytes;
    *toUtf8 = true;
    return text.toUtf8();
}

} // namespace

QString fileNameFor(const QString& currentFile) {
    const QString name = QString::fromLatin1(BaseName);
    switch (verseKindOf(currentFile)) {
    case VerseKind::Text:
        return name + QStringLiteral(".txt");
    case VerseKind::Rtf:
        return name + QStringLiteral(".rtf");
    case VerseKind::Html:
        return name +
               (extensionName(currentFile).compare(QLatin1String("html"), Qt::CaseInsensitive) == 0
                    ? QStringLiteral(".html")
                    : QStringLiteral(".htm"));
    case VerseKind::Fortune:
        return name;
    case VerseKind::None:
        break;
    }
    return {};
}

QStringList candidateNames(VerseKind kind, const QString& currentFile) {
    const QString name = QString::fromLatin1(BaseName);
    QStringList names{name + QStringLiteral(".txt"), name + QStringLiteral(".rtf"),
                      name + QStringLiteral(".htm"), name + QStringLiteral(".html"), name};
    if (kind != VerseKind::None) {
        const QString own = fileNameFor(currentFile);
        names.removeAll(own);
        names.prepend(own);
        // The other spelling of an HTML file's extension is the next best.
        if (kind == VerseKind::Html)
            names.move(names.indexOf(own.endsWith(u'l') ? name + QStringLiteral(".htm")
                                                        : name + QStringLiteral(".html")),
                       1);
    }
    return names;
}

QString comparable(QStringView text) {
    return text.toString().simplified();
}

QStringList textLines(QByteArrayView file) {
    const QByteArray bytes = file.toByteArray();
    const QString whole = Encoding::decodeText(bytes);
    QStringList lines;
    // Decoded text keeps its line ends, so the program's own line rule applies to it.
    const QByteArray utf8 = whole.toUtf8();
    forEachLine(utf8, [&](qint64 start, qint64 length) {
        lines << QString::fromUtf8(utf8.constData() + start, length);
        return true;
    });
    return lines;
}

Kept appendLine(QByteArrayView file, QStringView line) {
    const QString verse = comparable(line);
    if (verse.isEmpty()) return {Outcome::Empty, {}};
    if (looksBinary(file)) return {Outcome::NotValid, {}};
    for (const QString& present : textLines(file))
        if (comparable(present) == verse) return {Outcome::AlreadyKept, {}};
    bool toUtf8 = false;
    const QByteArray encoded = encodedFor(file, line, &toUtf8);
    QByteArray bytes = toUtf8 ? Encoding::fromWindows1252(file).toUtf8() : file.toByteArray();
    const QByteArrayView end = lineEndOf(file);
    if (!endsWithLineEnd(bytes)) bytes += end;
    bytes += encoded;
    bytes += end;
    return {Outcome::Added, bytes};
}

Kept appendFortuneEntry(QByteArrayView file, QStringView entry) {
    // Lines that hold only blanks at the ends of an entry are no part of a saying.
    QString text = entry.toString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(u'\n'))
        text.chop(1);
    while (text.startsWith(u'\n'))
        text.remove(0, 1);
    const QString verse = comparable(text);
    if (verse.isEmpty()) return {Outcome::Empty, {}};
    if (looksBinary(file)) return {Outcome::NotValid, {}};
    for (const fortune::Span& span : fortune::entrySpans(file))
        if (comparable(fortune::entryText(file.sliced(span.start, span.end - span.start))) == verse)
            return {Outcome::AlreadyKept, {}};
    const QByteArrayView end = lineEndOf(file);
    // Each entry is read as UTF-8 when it is valid UTF-8, whatever the others are.
    QByteArray encoded = text.toUtf8();
    if (end != QByteArrayView("\n")) encoded.replace("\n", end.toByteArray());
    QByteArray bytes = file.toByteArray();
    if (!fortune::entrySpans(file).empty()) {
        if (!endsWithLineEnd(bytes)) bytes += end;
        bytes += '%';
        bytes += end;
    }
    bytes += encoded;
    bytes += end;
    return {Outcome::Added, bytes};
}

} // namespace kept
