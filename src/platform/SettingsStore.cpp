// The store file, <folder>/<application>.conf, is UTF-8 text:
//
//     [Optionen]
//     Startdatei Ein/Aus=1
//     <>Nächster Vers=0
//
//     [Merk_Liste]
//     Recent1=/home/anna/Verse/Advent.txt
//
// One "[section]" line per section, then one "key=value" line per key, both in the
// order of their first write. Blank lines and lines starting with "#" or ";" are
// ignored, as are blanks around section names, keys and values, so a file edited by
// hand still reads. Everything else that could change a name or a value on the way
// back is written as a backslash escape, so any key and any value come back exactly:
//
//     \\  backslash            \n \r \t   line feed, carriage return, tab
//     \s  a blank at the start or end of a name or value (inner blanks stay as they are)
//     \=  \[  \]  in section names and keys; \# \; at the start of a key
//     \uHHHH  any other control character, and a UTF-16 surrogate without its partner
//
// Keys are split from values at the first "=" that is not escaped. A line that fits
// none of these forms, has an unknown escape or bytes that are not UTF-8, a key
// before the first section and a key below a section name that cannot be read are
// passed over; every other line still counts. The store names the lines it passed
// over on stderr, once, and copies the file aside before its first write replaces it
// with the lines it could read. A file with a NUL byte is no text at all: the store
// starts empty and keeps that file aside in the same way.
#include "platform/SettingsStore.h"

#include "text/Encoding.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

struct Section {
    QString name;
    QList<QPair<QString, QString>> pairs;
    QHash<QString, qsizetype> index;

    const QString* find(const QString& key) const {
        auto it = index.constFind(key);
        return it == index.constEnd() ? nullptr : &pairs[*it].second;
    }
    // False when the key already held exactly this value.
    bool set(const QString& key, const QString& value) {
        auto it = index.constFind(key);
        if (it != index.constEnd()) {
            if (pairs[*it].second == value) return false;
            pairs[*it].second = value;
            return true;
        }
        index.insert(key, pairs.size());
        pairs.append({key, value});
        return true;
    }
    bool remove(const QString& key) {
        auto it = index.constFind(key);
        if (it == index.constEnd()) return false;
        pairs.removeAt(*it);
        index.clear();
        for (qsizetype i = 0; i < pairs.size(); ++i)
            index.insert(pairs[i].first, i);
        return true;
    }
};

struct Contents {
    QList<Section> sections;
    QHash<QString, qsizetype> index;

    const Section* find(const QString& name) const {
        auto it = index.constFind(name);
        return it == index.constEnd() ? nullptr : &sections[*it];
    }
    Section& obtain(const QString& name) {
        auto it = index.constFind(name);
        if (it != index.constEnd()) return sections[*it];
        index.insert(name, sections.size());
        sections.append(Section{name, {}, {}});
        return sections.last();
    }
    bool erase(const QString& name) {
        auto it = index.constFind(name);
        if (it == index.constEnd()) return false;
        sections.removeAt(*it);
        index.clear();
        for (qsizetype i = 0; i < sections.size(); ++i)
            index.insert(sections[i].name, i);
        return true;
    }
};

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

// A line the reader passed over: its number (counted from 1), a short form of it for
// the message, and why.
struct SkippedLine {
    qsizetype number;
    QString text;
    QString why;
};

struct ParseResult {
    Contents contents;
    QString error; // not empty when nothing of the file could be read
    QList<SkippedLine> skipped;
};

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

// The name for the copy of an unreadable file: the time of the start, and a counter
// when a copy of that second exists already, so no earlier copy is ever replaced.
QString freeAsidePath(const QString& path) {
    const QString base =
        path + ".unreadable-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + '-' + QString::number(n);
    return candidate;
}

} // namespace

struct SettingsStore::Impl {
    QString folder;
    QString path;
    Contents contents;
    // The file could not be read completely, so it is kept aside before the first write.
    bool broken = false;
    QList<qsizetype> skippedLines;
    // The broken file could not even be opened: it is moved aside, not copied.
    bool unopenable = false;
    bool keptAside = false;
    QString asidePath;
    // A write failed, so the file no longer matches memory; the next write retries even
    // when it changes nothing.
    bool dirty = false;

    bool keepBrokenFileAside() {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
        if (QFileInfo::exists(asidePath)) asidePath = freeAsidePath(path);
        const bool ok = unopenable ? QFile::rename(path, asidePath) : QFile::copy(path, asidePath);
        if (!ok)
            std::fprintf(stderr,
                         "Tavelin: Die unlesbare Einstellungsdatei „%s“ konnte nicht nach "
                         "„%s“ gesichert werden; sie bleibt unverändert, Einstellungen "
                         "werden nicht gespeichert.\n",
                         qUtf8Printable(path), qUtf8Printable(asidePath));
        return ok;
    }

    bool save() {
        if (!QDir().mkpath(folder)) return false;
        if (broken && !keptAside) {
            if (!keepBrokenFileAside()) return false;
            keptAside = true;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        const QByteArray data = serialize(contents);
        if (file.write(data) != data.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }

    bool commit() {
        dirty = !save();
        return !dirty;
    }
};

SettingsStore::SettingsStore(const QString& folder, const QString& application)
    : d(std::make_shared<Impl>()) {
    d->folder = folder;
    d->path = QDir(folder).filePath(application + ".conf");
    const QFileInfo info(d->path);
    if (!info.exists()) return;

    QString error;
    QList<SkippedLine> skipped;
    QFile file(d->path);
    if (!file.open(QIODevice::ReadOnly)) {
        d->unopenable = true;
        error = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            d->unopenable = true;
            error = file.errorString();
        } else {
            ParseResult r = parse(bytes);
            error = r.error;
            d->contents = std::move(r.contents);
            skipped = std::move(r.skipped);
        }
    }
    if (error.isEmpty() && skipped.isEmpty()) return;
    d->broken = true;
    d->asidePath = freeAsidePath(d->path);
    if (error.isEmpty()) {
        // One message for the whole file, however many lines it passes over.
        constexpr qsizetype named = 3;
        QStringList lines;
        for (qsizetype i = 0; i < qMin(named, skipped.size()); ++i)
            lines << QStringLiteral("Zeile %1 „%2“ (%3)")
                         .arg(skipped[i].number)
                         .arg(skipped[i].text, skipped[i].why);
        QString list = lines.join(QStringLiteral(", "));
        if (skipped.size() > named)
            list += QStringLiteral(" und %1 weitere").arg(skipped.size() - named);
        for (const SkippedLine& line : skipped)
            d->skippedLines.append(line.number);
        std::fprintf(
            stderr,
            "Tavelin: In der Einstellungsdatei „%s“ %s übergangen: %s. Alle übrigen "
            "Einstellungen gelten; vor dem ersten Speichern wird die Datei nach „%s“ "
            "kopiert.\n",
            qUtf8Printable(d->path),
            skipped.size() == 1
                ? "ist eine Zeile nicht lesbar und wird"
                : qUtf8Printable(
                      QStringLiteral("sind %1 Zeilen nicht lesbar und werden").arg(skipped.size())),
            qUtf8Printable(list), qUtf8Printable(d->asidePath));
        return;
    }
    std::fprintf(stderr,
                 "Tavelin: Die Einstellungsdatei „%s“ ist nicht lesbar (%s). Es gelten die "
                 "Vorgaben; vor dem ersten Speichern wird die Datei nach „%s“ %s.\n",
                 qUtf8Printable(d->path), qUtf8Printable(error), qUtf8Printable(d->asidePath),
                 d->unopenable ? "verschoben" : "kopiert");
}

QString SettingsStore::filePath() const {
    return d->path;
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& def) const {
    const Section* s = d->contents.find(section);
    const QString* v = s ? s->find(key) : nullptr;
    return v ? *v : def;
}

QString SettingsStore::read(const QString& section, const QString& key, double def) const {
    const Section* s = d->contents.find(section);
    const QString* v = s ? s->find(key) : nullptr;
    return v ? *v : ReadingRules::numberText(def);
}

bool SettingsStore::contains(const QString& section, const QString& key) const {
    const Section* s = d->contents.find(section);
    return s && s->find(key);
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    const bool changed = d->contents.obtain(section).set(key, value);
    if (!changed && !d->dirty) return true;
    return d->commit();
}

bool SettingsStore::remove(const QString& section, const QString& key) {
    const Section* s = d->contents.find(section);
    if (!s || !s->find(key)) return false;
    d->contents.obtain(section).remove(key);
    return d->commit();
}

bool SettingsStore::deleteSection(const QString& section) {
    if (!d->contents.erase(section)) return false;
    return d->commit();
}

QList<QPair<QString, QString>> SettingsStore::listSection(const QString& section) const {
    const Section* s = d->contents.find(section);
    return s ? s->pairs : QList<QPair<QString, QString>>();
}

QString SettingsStore::readText(const QString& section, const QString& key,
                                const QString& def) const {
    return read(section, key, def);
}

// An absent key gives the caller's default as it is: turning it into text and back
// would cost nothing under "number", but "strict" reads by the user's number format,
// which need not take the "." of the stored text.
double SettingsStore::readNumber(const QString& section, const QString& key, double def) const {
    return contains(section, key) ? ReadingRules::number(read(section, key, def)) : def;
}

qint64 SettingsStore::readWhole(const QString& section, const QString& key, double def) const {
    return contains(section, key) ? ReadingRules::whole(read(section, key, def))
                                  : ReadingRules::wholeOf(def);
}

std::optional<double> SettingsStore::readStrict(const QString& section, const QString& key,
                                                double def) const {
    if (contains(section, key)) return ReadingRules::strict(read(section, key, def));
    return std::isfinite(def) ? std::optional<double>(def) : std::nullopt;
}

std::optional<qint16> SettingsStore::readStrictInt16(const QString& section, const QString& key,
                                                     double def) const {
    const std::optional<double> v = readStrict(section, key, def);
    if (!v) return std::nullopt;
    const double r = static_cast<double>(ReadingRules::wholeOf(*v));
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<qint16>(r);
}

bool SettingsStore::hadBrokenFile() const {
    return d->broken;
}

QList<qsizetype> SettingsStore::skippedLines() const {
    return d->skippedLines;
}
