/*
 * Turns the arguments into a Request, builds the help, version and wrong-argument texts, and
 * carries out --vers and --suche without a window. Both verse and searchVerses pick the file the
 * same way: the one given, else startFile. They check it with unreadableReason before reading it,
 * and report every failure as one line of the form "Tavelin: PATH: REASON". verse picks a drawing
 * path by the file's kind and tries again when a draw comes back empty. searchVerses gathers the
 * hits into large byte blocks and hands each full block to the caller's sink.
 */
#include "app/CommandLine.h"

#include <QFileInfo>
#include <QTextDocument>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "app/Options.h"
#include "app/navigation/VerseChoice.h"
#include "app/search/FileSearch.h"
#include "app/verses/QuickTippDraws.h"
#include "platform/FileServices.h"
#include "rtf/RtfReader.h"
#include "text/LineReader.h"
#include "text/VerseText.h"

namespace cli {

namespace {
// The prefix of every message line on stderr.
const QString Program = QStringLiteral("Tavelin");

// A draw that lands on an empty line, or on the end of an RTF file, shows nothing;
// the command line draws again a few times rather than print an empty line.
constexpr int DrawsForText = 20;
} // namespace

// Qt's own options, which QApplication takes out on the way to the window: with a
// value, and without one. "--style" counts as "-style".
bool isQtOption(QStringView name, bool& takesValue) {
    // An option in this list takes the following argument as its value, so parse skips that
    // argument as well.
    static const char* const WithValue[] = {"platform",
                                            "platformpluginpath",
                                            "platformtheme",
                                            "plugin",
                                            "qwindowgeometry",
                                            "qwindowicon",
                                            "qwindowtitle",
                                            "session",
                                            "display",
                                            "geometry",
                                            "style",
                                            "stylesheet",
                                            "name",
                                            "title",
                                            "visual",
                                            "ncols",
                                            "cmap",
                                            "im",
                                            "inputstyle",
                                            "fn",
                                            "font",
                                            "bg",
                                            "background",
                                            "fg",
                                            "foreground",
                                            "btn",
                                            "button"};
    static const char* const Flags[] = {"reverse", "widgetcount", "nograb",
                                        "dograb",  "sync",        "testability"};
    // The debugger option carries its value after "=" in the same argument, so no following
    // argument is taken.
    if (name.startsWith(QLatin1String("qmljsdebugger="))) {
        takesValue = false;
        return true;
    }
    for (const char* option : WithValue)
        if (name == QLatin1String(option)) return takesValue = true;
    takesValue = false;
    for (const char* option : Flags)
        if (name == QLatin1String(option)) return true;
    return false;
}

// Walks the arguments left to right and returns at the first one it cannot take, so "--foo --help"
// gives Wrong for "--foo", not Help. --datei, --vers=FILE and "--vers FILE" each overwrite an
// earlier file, and --datei alone leaves the action at Window. Search words stop only at arguments
// starting with "--": "--suche a -b --datei f" gives the words a and -b, with file f.
Request parse(const QStringList& arguments) {
    Request request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Help and Version discard every option gathered before them.
            return Request{Action::Help, std::nullopt, false, QString(), false, {}};
        } else if (a == QLatin1String("--version")) {
            return Request{Action::Version, std::nullopt, false, QString(), false, {}};
        } else if (a == QLatin1String("--")) {
            // The end of the options; the program takes no other arguments.
            if (i + 1 < arguments.size())
                return Request{Action::Wrong, std::nullopt, false, arguments[i + 1], false, {}};
            break;
        } else if (a == QLatin1String("--autostart")) {
            request.autostart = true;
        } else if (a == QLatin1String("--heute")) {
            request.action = Action::Verse;
            request.today = true;
            // --heute takes a file only while none is set. With "--vers a --heute b" the file
            // stays a, and b comes round on the next pass as an unexpected argument.
            if (!request.file && i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-'))
                request.file = arguments[++i];
        } else if (a == QLatin1String("--suche")) {
            request.action = Action::Search;
            // The words: every following argument that is no option.
            while (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
                request.words << arguments[++i];
        } else if (a == QLatin1String("--datei") || a.startsWith(QLatin1String("--datei="))) {
            // "--datei" has 7 characters, so anything longer is the "--datei=" form, and mid(8)
            // skips past the "=". "--datei=" on its own gives an empty file name.
            if (a.size() > 7) {
                request.file = a.mid(8);
            } else {
                if (i + 1 >= arguments.size())
                    return Request{Action::Wrong, std::nullopt, false, a, false, {}};
                request.file = arguments[++i];
            }
        } else if (a.startsWith(QLatin1String("--vers="))) {
            request.action = Action::Verse;
            request.file = a.mid(7);
        } else if (a == QLatin1String("--vers")) {
            request.action = Action::Verse;
            // The file is optional: a following argument that is no option is it.
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-'))
                request.file = arguments[++i];
        } else {
            bool takesValue = false;
            // Drops one or two leading dashes, so "-style" and "--style" both look up "style".
            const QStringView name =
                QStringView(a).sliced(a.startsWith(QLatin1String("--")) ? 2 : 1);
            // Arguments without a dash and options that are neither the program's nor Qt's end the
            // parse as Wrong.
            if (a.size() < 2 || !a.startsWith(u'-') || !isQtOption(name, takesValue))
                return Request{Action::Wrong, std::nullopt, false, a, false, {}};
            // Steps over the option's value. If the option is last, i moves past the end and the
            // loop stops.
            if (takesValue) ++i;
        }
    }
    return request;
}

QString usageText() {
    return QStringLiteral(
        "Aufruf: Tavelin [OPTION]\n"
        "Zeigt einen Vers aus einer Versdatei (Text, RTF oder HTML) in einem Fenster.\n"
        "\n"
        "Ohne Option öffnet Tavelin sein Fenster mit der Startdatei oder der zuletzt\n"
        "gezeigten Datei. Läuft Tavelin schon, kommt dessen Fenster nach vorn.\n"
        "\n"
        "Optionen:\n"
        "      --vers [DATEI]  einen zufälligen Vers aus DATEI als Text ausgeben und\n"
        "                      enden; ohne DATEI aus der Datei, mit der Tavelin startet\n"
        "      --vers --heute [DATEI]\n"
        "                      den Vers des Tages aus DATEI ausgeben und enden\n"
        "      --autostart     Start bei der Anmeldung: mit „Gruß als Mitteilung“\n"
        "                      begrüßt eine Mitteilung statt des Fensters\n"
        "      --suche WORT... [--datei DATEI]\n"
        "                      jeden Vers, der alle Wörter enthält, als Text ausgeben\n"
        "                      (Verse durch Zeilen mit „%“ getrennt) und enden;\n"
        "                      ohne DATEI in der Datei, mit der Tavelin startet\n"
        "  -h, --help          diese Hilfe ausgeben und enden\n"
        "      --version       die Versionsangabe ausgeben und enden\n"
        "\n"
        "Rückgabewert: 0 bei Erfolg, 1 wenn die Datei nicht gelesen werden kann\n"
        "(bei --suche auch, wenn kein Vers gefunden wird), 2 bei falschem Aufruf.\n");
}

QString versionText() {
    return QStringLiteral("Tavelin %1\n"
                          "Ein Vers, ein Spruch oder ein Tipp für jeden Tag.\n")
        .arg(QStringLiteral(PROJECT_VERSION));
}

QString wrongArgumentText(const QString& argument) {
    const QString what = argument.startsWith(u'-')
                             ? QStringLiteral("unbekannte Option „%1“").arg(argument)
                             : QStringLiteral("unerwartetes Argument „%1“").arg(argument);
    return Program + QStringLiteral(": ") + what +
           QStringLiteral("\n„Tavelin --help“ gibt weitere Informationen.\n");
}

namespace {

// Why a file cannot be read, in words; nothing when it can.
std::optional<QString> unreadableReason(const QString& path) {
    // Missing files and folders are caught through QFileInfo before any open is tried.
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("Datei nicht gefunden");
    if (info.isDir()) return QStringLiteral("ist ein Ordner, keine Datei");
    const QByteArray native = QFile::encodeName(path);
    // A real open is what shows a missing read permission. errno is read before close, which could
    // change it.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM) return QStringLiteral("keine Leseberechtigung");
        return QStringLiteral("kann nicht geöffnet werden (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(fd);
    return std::nullopt;
}

// The file the window would show at its start, by the same choice.
QString startFile(const QString& programFolder, SettingsStore& store) {
    // Uses the start file when StartdateiEinAus is non-zero, else the last file shown.
    Options options(store);
    QString buch = options.read(Setting::StartdateiEinAus) != 0
                       ? options.read(Setting::Startdatei)
                       : options.read(Setting::LetzteDatei);
    if (Files::fileExists(buch)) return buch;
    // A missing file gives way to the standard file of its kind, as in the window.
    const char* standard = "TIPP_DES_TAGES.TXT";
    // The standard name follows the kind of the missing file: a missing RTF file falls back to
    // TIPP_DES_TAGES.RTF in the program folder.
    if (verseKindOf(buch) == VerseKind::Rtf) standard = "TIPP_DES_TAGES.RTF";
    if (verseKindOf(buch) == VerseKind::Html) standard = "TIPP_DES_TAGES.HTM";
    return Files::join(programFolder, QString::fromLatin1(standard));
}

// Draws with one random number straight through drawVerse, with no index store and no hooks, so no
// verse rule applies here.
QString textDraw(const QString& path, const std::function<float()>& random) {
    return drawVerse(path, random()).line.trimmed();
}

// Draws the verse as a small RTF document and turns it into plain text. An empty result means
// there was nothing to show.
QString rtfDraw(const QString& path, VerseIndexStore& indexes, const DrawHooks& hooks) {
    const RtfQuickTipp draw = drawRtfVerse(path, indexes, hooks);
    if (!draw.document) return {};
    QTextDocument whole;
    rtf::read(*draw.document, &whole);
    QString text = whole.toPlainText();
    if (draw.withHeaderParagraph) {
        // The small document holds the file's header, whose text may include the first
        // paragraph; the verse is what the drawn line adds to it.
        QByteArray header = *draw.document;
        // Cuts the document just after the last line end before its final bytes, which removes the
        // drawn line. The closing brace is then added back so the header alone still reads as RTF.
        header.truncate(header.lastIndexOf("\r\n", header.size() - 4) + 2);
        header += '}';
        QTextDocument headerOnly;
        rtf::read(header, &headerOnly);
        const QString before = headerOnly.toPlainText();
        // The header's text is removed only when it is a prefix of the whole text; otherwise the
        // whole text is kept.
        if (text.startsWith(before)) text = text.mid(before.size());
    }
    return text.trimmed();
}

QString fortuneDraw(const QString& path, VerseIndexStore& indexes, const DrawHooks& hooks) {
    // Without an entry, the result is empty, and verse then draws again.
    return drawFortuneEntry(path, indexes, hooks).entry.value_or(QString());
}

QString htmlDraw(const QString& path, VerseIndexStore& indexes, const DrawHooks& hooks) {
    return drawHtmlVerse(path, indexes, hooks).text.trimmed();
}

} // namespace

// Chooses the file, checks that it can be read, sets up the index store and the draw hooks, then
// draws up to DrawsForText times. The first text that is not empty after trimming is printed; if
// every draw is empty, the file counts as holding no verse.
VerseOutput verse(const std::optional<QString>& file, const QString& programFolder,
                  const QString& cacheFolder, SettingsStore& store,
                  const std::function<float()>& random, const VerseWish& wish) {
    const QString path = file ? *file : startFile(programFolder, store);
    const auto failed = [&](const QString& reason) {
        return VerseOutput{Failed, QString(),
                           Program + QStringLiteral(": ") + path + QStringLiteral(": ") + reason +
                               u'\n'};
    };
    // Checked first, so an empty name never reaches QFileInfo or open.
    if (path.isEmpty()) return VerseOutput{Failed, QString(), Program + ": kein Dateiname\n"};
    if (const std::optional<QString> reason = unreadableReason(path)) return failed(*reason);

    // A file of no known kind is read as plain text.
    const VerseKind kind = verseKindOf(path);
    VerseIndexStore indexes(VerseIndexStore::folderIn(cacheFolder));
    DrawHooks hooks;
    hooks.random = random;
    Options options(store);
    VerseRule rule;
    rule.everyOnce = options.read(Setting::JederVersEinmal) > 0;
    rule.day = wish.today;
    RoundStore rounds(wish.stateFolder);
    // The choose hook exists only when a rule is active. It captures rule, rounds and path by
    // reference, which is sound because every draw happens inside this call.
    if (rule.everyOnce || rule.day) {
        hooks.choose = [&](quint64 count) {
            return chooseVerse(rule, rounds, path, count, wideRandom(random, count));
        };
    }
    const auto drawOnce = [&] {
        // With a rule active, plain text goes through the indexed drawTextVerse so that choose is
        // consulted. Without one, it goes through the lighter textDraw.
        if (hooks.choose && kind != VerseKind::Rtf && kind != VerseKind::Html &&
            kind != VerseKind::Fortune)
            return drawTextVerse(path, indexes, hooks).line.value_or(QString()).trimmed();
        if (kind == VerseKind::Rtf) return rtfDraw(path, indexes, hooks);
        if (kind == VerseKind::Html) return htmlDraw(path, indexes, hooks);
        if (kind == VerseKind::Fortune) return fortuneDraw(path, indexes, hooks);
        return textDraw(path, random);
    };
    // Each attempt asks random for fresh numbers, so an empty line or the end of an RTF file is
    // usually followed by a different draw.
    for (int i = 0; i < DrawsForText; ++i) {
        const QString text = drawOnce();
        if (!text.isEmpty()) return VerseOutput{Done, text + u'\n', QString()};
    }
    return failed(QStringLiteral("enthält keinen Vers"));
}

SearchOutput searchVerses(const QStringList& words, const std::optional<QString>& file,
                          const QString& programFolder, const QString& cacheFolder,
                          SettingsStore& store, const std::function<void(QByteArrayView)>& out) {
    // The words are joined with spaces into one query. An empty query is wrong usage, exit 2,
    // reported before any file is looked at.
    const search::Query query(words.join(u' '));
    if (query.isEmpty())
        return SearchOutput{WrongUsage, Program + QStringLiteral(": --suche braucht ein Wort\n")};
    const QString path = file ? *file : startFile(programFolder, store);
    const auto failed = [&](const QString& reason) {
        return SearchOutput{Failed, Program + QStringLiteral(": ") + path + QStringLiteral(": ") +
                                        reason + u'\n'};
    };
    if (path.isEmpty()) return SearchOutput{Failed, Program + ": kein Dateiname\n"};
    if (const std::optional<QString> reason = unreadableReason(path)) return failed(*reason);

    VerseIndexStore indexes(VerseIndexStore::folderIn(cacheFolder));
    qint64 hits = 0;
    // The hits go out in large blocks of bytes: a search may print millions of them.
    constexpr size_t Block = 1 << 18;
    std::string pending;
    pending.reserve(Block + 4096);
    SearchHooks hooks;
    hooks.onHitUtf8 = [&](qint64, QByteArrayView text) {
        // The separator goes before every hit but the first: the hits "a" and "b" give
        // "a\n%\nb\n".
        if (hits++ > 0) pending += "%\n";
        pending.append(text.data(), static_cast<size_t>(text.size()));
        pending += '\n';
        if (pending.size() >= Block) {
            out(QByteArrayView(pending.data(), pending.size()));
            pending.clear();
        }
        // The callback always returns true.
        return true;
    };
    const SearchEnd end = searchFile(path, verseKindOf(path), query, indexes, hooks);
    // The rest is flushed before the end state is checked, so hits found before a failure are
    // still written out.
    if (!pending.empty()) out(QByteArrayView(pending.data(), pending.size()));
    if (end == SearchEnd::Unreadable) return failed(QStringLiteral("kann nicht gelesen werden"));
    if (end == SearchEnd::Vanished)
        return failed(QStringLiteral("wurde während der Suche entfernt oder gekürzt"));
    // A search that ends normally but finds nothing exits with 1 and no message.
    return SearchOutput{hits > 0 ? Done : Failed, QString()};
}

} // namespace cli
