// Tries the real window with every bad input of cases.txt through tavelin-drive and
// writes what came of each as one Markdown table.
//
// A case is a block of cases.txt:
//   ## Kind | the input, in words
//   #! ["write", PATH, "text"]        a file, text as UTF-8
//   #! ["bytes", PATH, "latin1"]      a file whose characters are its bytes
//   #! ["fill", PATH, BYTES, "text"]  that many bytes, the text repeated
//   #! ["mkdir", PATH] / ["fixture", NAME, PATH] (tests/data) / ["data", NAME, PATH]
//   ["driver line"] ...               the script; its last dump is the outcome
// PATH is relative to the case's folder, which holds program/ and home/; $PROGRAM and
// $HOME stand for those two in every line and file text, and in the table.
//
//   bad-input-table DRIVER CASES DATA_DIR FIXTURE_DIR OUT.md
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// One block of the cases file: kind and input from its "## " line, each "#! " line parsed as a
// JSON array, and the driver lines in order.
struct Case {
    QString kind;
    QString input;
    QList<QJsonArray> files;
    QStringList script;
};

// Lines are trimmed first. "## " starts a case, "#! " lines and plain lines join the latest case,
// and other "#" lines, blank lines and lines before the first case are dropped. An unreadable file
// gives no cases, which main reports.
QList<Case> readCases(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<Case> cases;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("## "))) {
            const QString head = line.mid(3);
            // Without a "|", indexOf gives -1. left(-1) then keeps the whole head and mid(0) too,
            // so kind and input both become the whole head.
            const qsizetype bar = head.indexOf(QLatin1Char('|'));
            cases.append({head.left(bar).trimmed(), head.mid(bar + 1).trimmed(), {}, {}});
        } else if (line.startsWith(QLatin1String("#! ")) && !cases.isEmpty()) {
            // A line that is not a JSON array gives an empty array here.
            cases.last().files.append(QJsonDocument::fromJson(line.mid(3).toUtf8()).array());
        } else if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')) && !cases.isEmpty()) {
            cases.last().script.append(line);
        }
    }
    return cases;
}

// Makes the target's folder and removes any old target first, because QFile::copy does not
// overwrite an existing file.
bool copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    return QFile::copy(from, to);
}

// Carries out one direction inside root. False, for an unknown verb or a failed step, ends the
// case before the driver starts.
bool makeFile(const QJsonArray& d, const QString& root, const QString& dataDir,
              const QString& fixtureDir) {
    const QString verb = d.at(0).toString();
    // Paths from the directions are joined to root as they stand.
    const auto at = [&](int i) { return root + QLatin1Char('/') + d.at(i).toString(); };
    if (verb == QLatin1String("mkdir")) return QDir().mkpath(at(1));
    if (verb == QLatin1String("fixture"))
        return copyFile(fixtureDir + QLatin1Char('/') + d.at(1).toString(), at(2));
    if (verb == QLatin1String("data"))
        return copyFile(dataDir + QLatin1Char('/') + d.at(1).toString(), at(2));
    QByteArray bytes;
    QString path;
    if (verb == QLatin1String("write") || verb == QLatin1String("bytes")) {
        path = at(1);
        // The placeholders are expanded in the file text too, so a file can name places in this
        // case's folder.
        const QString text = d.at(2)
                                 .toString()
                                 .replace(QStringLiteral("$PROGRAM"), root + "/program")
                                 .replace(QStringLiteral("$HOME"), root + "/home");
        // With "bytes", toLatin1 turns each character into one byte, so the JSON text can give
        // byte values up to 255.
        bytes = verb == QLatin1String("write") ? text.toUtf8() : text.toLatin1();
    } else if (verb == QLatin1String("fill")) {
        path = at(1);
        const QByteArray unit = d.at(3).toString().toLatin1();
        const qsizetype size = d.at(2).toInteger();
        // Repeats the unit until there are at least size bytes, then cuts back: unit "ab" with
        // size 5 gives "ababa". An empty unit gives an empty file instead of an endless loop.
        while (!unit.isEmpty() && bytes.size() < size)
            bytes += unit;
        bytes.truncate(size);
    } else {
        return false;
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    // Success only when the file opens and every byte is reported written.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// A text cut to a table cell: control characters as escapes, at most `max` characters.
QString cell(QString text, qsizetype max = 60) {
    QString out;
    for (const QChar c : text) {
        // Escapes keep the cell on one table row. Line breaks become \r and \n, a bar is escaped
        // so it does not split the cell, and a backtick becomes an apostrophe. Other control
        // characters become \x with two hex digits.
        if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('|'))
            out += QStringLiteral("\\|");
        else if (c == QLatin1Char('`'))
            out += QStringLiteral("'");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
        // The limit is checked after appending, so an escape can pass max by a few characters: at
        // 59 characters, a tab brings the cell to 63 before the ellipsis.
        if (out.size() >= max) {
            out += QStringLiteral("…");
            break;
        }
    }
    return out;
}

// Runs one case in a fresh temporary folder holding program/ and home/, and sums it up as one cell
// text. Failures in setup, start or a hang give a text starting with FEHLER, which main counts.
QString outcomeOf(const Case& c, const QString& driver, const QString& dataDir,
                  const QString& fixtureDir) {
    QTemporaryDir root;
    const QString program = root.path() + QStringLiteral("/program");
    const QString home = root.path() + QStringLiteral("/home");
    QDir().mkpath(program);
    QDir().mkpath(home);
    const auto expand = [&](QString s) {
        return s.replace(QStringLiteral("$PROGRAM"), program)
            .replace(QStringLiteral("$HOME"), home);
    };
    // Undoes expand for the table, and replaces eight digits, a dash and six digits with a fixed
    // pattern, so date-time shaped values read the same on every run.
    const auto hide = [&](QString s) {
        return s.replace(program, QStringLiteral("$PROGRAM"))
            .replace(home, QStringLiteral("$HOME"))
            .replace(QRegularExpression(QStringLiteral("\\d{8}-\\d{6}")),
                     QStringLiteral("JJJJMMTT-hhmmss"));
    };
    // Directions run in order; the first that fails ends the case and is shown as compact JSON.
    for (const QJsonArray& d : c.files)
        if (!makeFile(d, root.path(), dataDir, fixtureDir))
            return QStringLiteral("FEHLER: Vorbereitung ") +
                   QString::fromUtf8(QJsonDocument(d).toJson(QJsonDocument::Compact));

    QProcess drive;
    drive.start(driver,
                {QStringLiteral("--program-folder"), program, QStringLiteral("--home"), home});
    if (!drive.waitForStarted()) return QStringLiteral("FEHLER: Treiber startet nicht");
    // Script lines go to the driver's stdin with placeholders expanded. Closing the channel
    // afterwards tells the driver its script has ended.
    for (const QString& line : c.script)
        drive.write(expand(line).toUtf8() + '\n');
    drive.closeWriteChannel();
    // Waits two minutes at most. A driver still running is killed and waited for, so it has ended
    // before the temporary folder is removed on return.
    if (!drive.waitForFinished(120000)) {
        drive.kill();
        drive.waitForFinished();
        return QStringLiteral("FEHLER: Treiber hängt");
    }
    // Each non-empty stdout line is one dump; only the last is used.
    const QStringList dumps = QString::fromUtf8(drive.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The program's own messages on stderr start with its name; Qt's and the web
    // engine's warnings vary with the machine.
    QStringList said;
    for (const QString& l : QString::fromUtf8(drive.readAllStandardError()).split('\n'))
        if (l.startsWith(QLatin1String("Tavelin: ")) ||
            l.startsWith(QLatin1String("tavelin-drive: ")))
            said << l.mid(l.indexOf(QLatin1Char(' ')) + 1);

    QStringList parts;
    // A crash shows as "Absturz" in place of an exit code.
    parts << QStringLiteral("Ende %1").arg(drive.exitStatus() == QProcess::NormalExit
                                               ? QString::number(drive.exitCode())
                                               : QStringLiteral("Absturz"));
    if (!dumps.isEmpty()) {
        // A last line that is not a JSON object gives an empty object, so each field below reads
        // as absent or false.
        const QJsonObject d = QJsonDocument::fromJson(dumps.last().toUtf8()).object();
        // Empty values are left out of the outcome, and the rest is masked and cut to max.
        const auto add = [&](const QString& name, const QString& value, qsizetype max = 60) {
            if (!value.isEmpty())
                parts << QStringLiteral("%1 „%2“").arg(name, cell(hide(value), max));
        };
        // The browser view wins over the text view; with neither visible, the outcome says "kein
        // Text".
        const QString view = d[QStringLiteral("browserVisible")].toBool()
                                 ? QStringLiteral("Browser")
                             : d[QStringLiteral("text1")][QStringLiteral("visible")].toBool()
                                 ? QStringLiteral("Text")
                                 : QStringLiteral("kein Text");
        parts << view;
        add(QStringLiteral("Panel 1"), d[QStringLiteral("panel1")].toString(), 90);
        add(QStringLiteral("Panel 2"), d[QStringLiteral("panel2")].toString());
        // The text is given only when the text view is the one showing, cut to 40 characters.
        if (view == QLatin1String("Text"))
            add(QStringLiteral("Text"),
                d[QStringLiteral("text1")][QStringLiteral("text")].toString(), 40);
        const QJsonObject state = d[QStringLiteral("state")].toObject();
        // Counts the entries of state's Verse array; a missing array counts as 0.
        parts << QStringLiteral("%1 Verse").arg(state[QStringLiteral("Verse")].toArray().size());
        for (const QJsonValue m : d[QStringLiteral("messages")].toArray())
            add(QStringLiteral("Meldung"), m[QStringLiteral("text")].toString(), 70);
        const QJsonArray launches = d[QStringLiteral("launches")].toArray();
        // Launches appear only as a count, and only when there was at least one.
        if (!launches.isEmpty()) parts << QStringLiteral("%1 Starts").arg(launches.size());
        const QJsonObject music = d[QStringLiteral("music")].toObject();
        // Music is named only when a file is set, followed by whether it was loaded.
        if (!music[QStringLiteral("file")].toString().isEmpty())
            add(QStringLiteral("Musik"), music[QStringLiteral("file")].toString() +
                                             (music[QStringLiteral("loaded")].toBool()
                                                  ? QStringLiteral(" (geladen)")
                                                  : QStringLiteral(" (nicht geladen)")));
    } else {
        parts << QStringLiteral("kein Abzug");
    }
    // stderr lines come last, masked and cut like the dump's values.
    for (const QString& s : said)
        parts << QStringLiteral("stderr „%1“").arg(cell(hide(s), 90));
    return parts.join(QStringLiteral("; "));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Needs exactly five arguments: driver, cases file, data folder, fixture folder and output
    // file. Anything else exits with 2.
    if (argc != 6) {
        std::fprintf(stderr, "usage: bad-input-table DRIVER CASES DATA_DIR FIXTURE_DIR OUT.md\n");
        return 2;
    }
    const QString driver = QString::fromLocal8Bit(argv[1]);
    const QList<Case> cases = readCases(QString::fromLocal8Bit(argv[2]));
    // An unreadable file and a file without any "## " line both end here.
    if (cases.isEmpty()) {
        std::fprintf(stderr, "no cases in %s\n", argv[2]);
        return 2;
    }
    QString table = QStringLiteral(
        "# Bad input\n\n"
        "Every bad input the program has been tried with, and what came of it. Written by\n"
        "the suite (`tests/badinput/`, cases in `tests/badinput/cases.txt`): each case runs\n"
        "the real window through `tavelin-drive`; the outcome is the driver's exit status\n"
        "and the last dump: the view shown, status panels 1 and 2, the text shown, the\n"
        "number of verses read, message boxes, launches, the music file, and the program's\n"
        "own lines on stderr (and the driver's, where it refused a line). Regenerate with\n"
        "`cmake --build build --target bad-input-table`.\n\n"
        "| Kind | Input | Outcome |\n|---|---|---|\n");
    int failed = 0;
    for (const Case& c : cases) {
        const QString outcome =
            outcomeOf(c, driver, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
        // Only setup, start and hang failures count. Any other outcome, a crash included, is a
        // result that goes into the table.
        if (outcome.startsWith(QLatin1String("FEHLER"))) ++failed;
        // Progress on stdout as each case finishes.
        std::printf("%s | %s: %s\n", qUtf8Printable(c.kind), qUtf8Printable(c.input),
                    qUtf8Printable(outcome));
        // Kind and input go in as they stand in the cases file; only the outcome went through
        // cell.
        table += QStringLiteral("| %1 | %2 | %3 |\n").arg(c.kind, c.input, outcome);
    }
    QFile out(QString::fromLocal8Bit(argv[5]));
    // Exit 2 when the table cannot be written, else 1 when any case failed, else 0.
    if (!out.open(QIODevice::WriteOnly) || out.write(table.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[5]);
        return 2;
    }
    return failed == 0 ? 0 : 1;
}
