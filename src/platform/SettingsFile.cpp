// Reading and writing the settings store's file: escapes, lines, sections.
#include "SettingsFile.h"

#include "text/Encoding.h"

#include <QStringDecoder>
#include <optional>

namespace SettingsFile {
namespace {

enum class Field { Name, Value };

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

void appendHex(QString& out, char16_t u) {
    out += u"\\u";
    out += QString::number(u, 16).rightJustified(4, u'0').toUpper();
}

QString escape(const QString& s, Field field) {
    const qsizetype n = s.size();
    qsizetype lead = 0;
    while (lead < n && s[lead] == u' ')
        ++lead;
    qsizetype trail = 0;
    while (trail < n - lead && s[n - 1 - trail] == u' ')
        ++trail;

    QString out;
    out.reserve(n + 8);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c == u' ') {
            out += (i < lead || i >= n - trail) ? QStringView(u"\\s") : QStringView(u" ");
        } else if (c == u'\\') {
            out += u"\\\\";
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c == u'\r') {
            out += u"\\r";
        } else if (c == u'\t') {
            out += u"\\t";
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate()) {
            out += s[i];
            out += s[++i];
        } else if (QChar::isSurrogate(c)) {
            // UTF-8 cannot carry a lone surrogate; toUtf8 would turn it into U+FFFD.
            appendHex(out, c);
        } else if (field == Field::Name && (c == u'=' || c == u'[' || c == u']')) {
            out += u'\\';
            out += s[i];
        } else if (field == Field::Name && i == 0 && (c == u'#' || c == u';')) {
            out += u'\\';
            out += s[i];
        } else {
            out += s[i];
        }
    }
    return out;
}

std::optional<QString> unescape(QStringView raw) {
    QString out;
    out.reserve(raw.size());
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = raw[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i == n) return std::nullopt;
        switch (raw[i].unicode()) {
        case u'\\':
        case u'=':
        case u'[':
        case u']':
        case u'#':
        case u';':
            out += raw[i];
            break;
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u't':
            out += u'\t';
            break;
        case u'u': {
            if (n - i - 1 < 4) return std::nullopt;
            char16_t u = 0;
            for (int k = 1; k <= 4; ++k) {
                const char16_t h = raw[i + k].unicode();
                const int v = (h >= u'0' && h <= u'9')   ? h - u'0'
                              : (h >= u'a' && h <= u'f') ? h - u'a' + 10
                              : (h >= u'A' && h <= u'F') ? h - u'A' + 10
                                                         : -1;
                if (v < 0) return std::nullopt;
                u = char16_t(u * 16 + v);
            }
            out += QChar(u);
            i += 4;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Index of the first character that is not part of an escape and equals `what`.
qsizetype findUnescaped(QStringView s, char16_t what, qsizetype from = 0) {
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] == u'\\')
            ++i;
        else if (s[i] == what)
            return i;
    }
    return -1;
}

// A line as the message shows it: control characters, which could steer the terminal,
// become U+FFFD, and a long line is cut after a few words.
QString shortForm(QStringView line) {
    constexpr qsizetype limit = 40;
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (out.size() >= limit) {
            out += u'…';
            break;
        }
        const char16_t c = line[i].unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += line[i];
            if (QChar::isHighSurrogate(c) && i + 1 < line.size()) out += line[++i];
        }
    }
    return out;
}

bool isBlankByte(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

ParseResult parse(const QByteArray& bytes) {
    ParseResult r;
    // A text file holds no NUL byte (the store writes one as "\u0000"). A file that
    // does is something else in the store's place, and read line by line it would
    // only give noise; it is set aside whole.
    if (bytes.contains('\0')) {
        r.error = QStringLiteral("keine Textdatei");
        return r;
    }
    QByteArrayView rest(bytes);
    if (Encoding::hasUtf8Bom(rest)) rest = rest.sliced(3);

    // Line by line, as INI readers do: a line that cannot be read is passed over and
    // named, every other line counts. Keys below a section name that cannot be read
    // belong to no known section, so they are passed over too rather than added to
    // the section before.
    Section* current = nullptr;
    bool headerLost = false;
    qsizetype lineNo = 0;
    for (qsizetype start = 0; start <= rest.size();) {
        qsizetype end = rest.indexOf('\n', start);
        if (end < 0) end = rest.size();
        QByteArrayView raw = rest.sliced(start, end - start);
        start = end + 1;
        ++lineNo;
        if (raw.endsWith('\r')) raw.chop(1);
        qsizetype lead = 0;
        while (lead < raw.size() && isBlankByte(raw[lead]))
            ++lead;
        const char first = lead < raw.size() ? raw[lead] : '\0';
        if (first == '\0' || first == '#' || first == ';') continue; // blank or comment

        // Only the file's first bytes may be a byte-order mark; at the start of a line,
        // the character is part of a name or value (QString::fromUtf8 would drop it).
        const QString line =
            QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
                .decode(raw);
        auto skip = [&](const QString& why) {
            r.skipped.append({lineNo, shortForm(trimBlanks(line)), why});
        };
        if (!Encoding::isValidUtf8(raw)) {
            if (first == '[') {
                current = nullptr;
                headerLost = true;
            }
            skip(QStringLiteral("kein gültiges UTF-8"));
            continue;
        }
        const QStringView t = trimBlanks(line);
        if (t.startsWith(u'[')) {
            current = nullptr;
            headerLost = true;
            const qsizetype close = findUnescaped(t, u']', 1);
            if (close < 0 || !trimBlanks(t.sliced(close + 1)).isEmpty()) {
                skip(QStringLiteral("Abschnittsname ohne schließende Klammer"));
                continue;
            }
            const auto name = unescape(trimBlanks(t.sliced(1, close - 1)));
            if (!name) {
                skip(QStringLiteral("ungültiger Rückstrich im Abschnittsnamen"));
                continue;
            }
            current = &r.contents.obtain(*name);
            headerLost = false;
            continue;
        }
        if (!current) {
            skip(headerLost ? QStringLiteral("Eintrag unter einem unlesbaren Abschnittsnamen")
                            : QStringLiteral("Eintrag vor dem ersten Abschnitt"));
            continue;
        }
        const qsizetype eq = findUnescaped(t, u'=');
        if (eq < 0) {
            skip(QStringLiteral("kein „=“"));
            continue;
        }
        const auto key = unescape(trimBlanks(t.first(eq)));
        const auto value = unescape(trimBlanks(t.sliced(eq + 1)));
        if (!key || !value) {
            skip(QStringLiteral("ungültiger Rückstrich"));
            continue;
        }
        current->set(*key, *value);
    }
    return r;
}

QByteArray serialize(const Contents& c) {
    QString out;
    for (const Section& s : c.sections) {
        if (!out.isEmpty()) out += u'\n';
        out += u'[';
        out += escape(s.name, Field::Name);
        out += u"]\n";
        for (const auto& [key, value] : s.pairs) {
            out += escape(key, Field::Name);
            out += u'=';
            out += escape(value, Field::Value);
            out += u'\n';
        }
    }
    return out.toUtf8();
}

} // namespace SettingsFile
