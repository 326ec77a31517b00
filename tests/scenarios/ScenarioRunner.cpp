// Runs one scenario script through tavelin-drive and checks its dumps.
//
// A scenario is a driver script with lines for this runner hidden in comments:
//   #> {json}                 the fields the latest dump must hold (objects are
//                             compared by the keys given, everything else exactly)
//   #! data NAME [AS]         copy a file of the program's data folder into the
//                             program folder
//   #! fixture NAME [AS]      copy a file of tests/data into the program folder
//   #! write PATH "json text" write a file (text as UTF-8; use \u00XX for bytes
//                             with "#! bytes"); PATH may be a JSON string, for
//                             names with blanks: #! write "a b.txt", "text"
//   #! bytes PATH "latin1"    write a file whose characters are bytes
//   #! fill PATH BYTES "text"  write a file of that many bytes, the text repeated
//   #! rm PATH (a file, or a folder with all it holds) / #! mkdir PATH / #! chmod MODE PATH
//                             (PATH of these and the others in quotes when it has blanks)
//   #! touch PATH yyyy-MM-ddThh:mm:ss  set a file's time of last change
//   #! program-folder "name"  the program folder's name (default "program")
//   #! png PATH WIDTH HEIGHT  a PNG file that reads back with that size in pixels and
//                             is not of one colour; #! png PATH none: no file there
// PATH is relative to the scenario's folder, which holds program/ and home/. In every
// line $PROGRAM and $HOME stand for those two folders. Runner lines after a dump act
// once that dump has arrived, so files can change between two commands.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <sys/stat.h>

namespace {

QString where; // for messages

// A runner line's words, split at blanks; a word in quotes is a JSON string, for
// names with blanks ("#! chmod 444 \"program/a b.txt\"").
QStringList splitWords(const QString& rest) {
    QStringList words;
    qsizetype i = 0;
    while (i < rest.size()) {
        if (rest[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        qsizetype end = i;
        if (rest[i] == QLatin1Char('"')) {
            for (end = i + 1; end < rest.size() && rest[end] != QLatin1Char('"'); ++end)
                if (rest[end] == QLatin1Char('\\')) ++end;
            ++end;
            words << QJsonDocument::fromJson("[" + rest.mid(i, end - i).toUtf8() + "]")
                         .array()
                         .at(0)
                         .toString();
        } else {
            while (end < rest.size() && rest[end] != QLatin1Char(' '))
                ++end;
            words << rest.mid(i, end - i);
        }
        i = end;
    }
    return words;
}

bool subsetMatches(const QJsonValue& expected, const QJsonValue& actual, const QString& path,
                   QStringList& errors) {
    if (expected.isObject()) {
        if (!actual.isObject()) {
            errors << path + QStringLiteral(": expected an object");
            return false;
        }
        bool ok = true;
        const QJsonObject e = expected.toObject();
        const QJsonObject a = actual.toObject();
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (!a.contains(it.key())) {
                errors << path + QLatin1Char('.') + it.key() + QStringLiteral(": missing");
                ok = false;
                continue;
            }
            ok &= subsetMatches(it.value(), a.value(it.key()), path + QLatin1Char('.') + it.key(),
                                errors);
        }
        return ok;
    }
    if (expected.isArray() && actual.isArray()) {
        const QJsonArray e = expected.toArray();
        const QJsonArray a = actual.toArray();
        if (e.size() != a.size()) {
            errors
                << path +
                       QStringLiteral(": expected %1 items, got %2: ").arg(e.size()).arg(a.size()) +
                       QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)).left(400);
            return false;
        }
        bool ok = true;
        for (qsizetype i = 0; i < e.size(); ++i)
            ok &= subsetMatches(e[i], a[i], path + QStringLiteral("[%1]").arg(i), errors);
        return ok;
    }
    if (expected.isDouble() && actual.isDouble() && expected.toDouble() == actual.toDouble())
        return true;
    if (expected == actual) return true;
    const auto show = [](const QJsonValue& v) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
    };
    errors << path + QStringLiteral(": expected ") + show(expected) + QStringLiteral(", got ") +
                  show(actual);
    return false;
}

bool oneColour(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != first) return false;
    return true;
}

bool copyInto(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: scenario-runner DRIVER SCENARIO DATA_DIR FIXTURE_DIR\n");
        return 2;
    }
    const QString driver = QString::fromLocal8Bit(argv[1]);
    const QString scenario = QString::fromLocal8Bit(argv[2]);
    const QString dataDir = QString::fromLocal8Bit(argv[3]);
    const QString fixtureDir = QString::fromLocal8Bit(argv[4]);

    QFile file(scenario);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(scenario));
        return 2;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    // "#! program-folder "json name"" anywhere in the script names the program
    // folder (for names with blanks or quotes); it is fixed before the driver starts.
    QString programName = QStringLiteral("program");
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (!line.startsWith(QLatin1String("#! program-folder "))) continue;
        const QJsonDocument name = QJsonDocument::fromJson(
            "[" + line.mid(int(qstrlen("#! program-folder "))).toUtf8() + "]");
        programName = name.array().at(0).toString();
    }

    QTemporaryDir root;
    const QString program = root.path() + QLatin1Char('/') + programName;
    const QString home = root.path() + QStringLiteral("/home");
    QDir().mkpath(program);
    QDir().mkpath(home);

    QProcess drive;
    drive.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    drive.start(driver,
                {QStringLiteral("--program-folder"), program, QStringLiteral("--home"), home});
    if (!drive.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(driver));
        return 2;
    }

    int dumpsSent = 0;
    QList<QJsonObject> dumps;
    QByteArray pending;
    const auto waitForDumps = [&](int count) {
        while (dumps.size() < count) {
            if (!drive.waitForReadyRead(120000)) return false;
            pending += drive.readAllStandardOutput();
            qsizetype nl;
            while ((nl = pending.indexOf('\n')) >= 0) {
                dumps << QJsonDocument::fromJson(pending.left(nl)).object();
                pending.remove(0, nl + 1);
            }
        }
        return true;
    };

    int failures = 0;
    int lineNo = 0;
    const auto expand = [&](QString s) {
        return s.replace(QStringLiteral("$PROGRAM"), program)
            .replace(QStringLiteral("$HOME"), home);
    };
    const auto rel = [&](const QString& p) { return root.path() + QLatin1Char('/') + expand(p); };

    for (const QString& raw : lines) {
        ++lineNo;
        where = scenario + QLatin1Char(':') + QString::number(lineNo);
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("#>"))) {
            if (!waitForDumps(dumpsSent) || dumps.isEmpty()) {
                std::fprintf(stderr, "%s: no dump to check\n", qPrintable(where));
                ++failures;
                continue;
            }
            QJsonParseError err;
            const QJsonDocument expected =
                QJsonDocument::fromJson(expand(line.mid(2).trimmed()).toUtf8(), &err);
            if (err.error != QJsonParseError::NoError) {
                std::fprintf(stderr, "%s: bad expectation: %s\n", qPrintable(where),
                             qPrintable(err.errorString()));
                ++failures;
                continue;
            }
            QStringList errors;
            if (!subsetMatches(expected.object(), dumps.last(), QStringLiteral("dump"), errors)) {
                ++failures;
                for (const QString& e : errors)
                    std::fprintf(stderr, "%s: %s\n", qPrintable(where), qPrintable(e));
            }
            continue;
        }
        if (line.startsWith(QLatin1String("#!"))) {
            waitForDumps(dumpsSent);
            const QString directive = line.mid(2).trimmed();
            const qsizetype space = directive.indexOf(QLatin1Char(' '));
            const QString verb = directive.left(space);
            const QString rest = directive.mid(space + 1).trimmed();
            const QStringList words = splitWords(rest);
            bool ok = true;
            if (verb == QLatin1String("data") || verb == QLatin1String("fixture")) {
                const QString from = (verb == QLatin1String("data") ? dataDir : fixtureDir) +
                                     QLatin1Char('/') + words.value(0);
                const QString as =
                    words.size() > 1 ? words[1] : QFileInfo(words.value(0)).fileName();
                ok = copyInto(from, program + QLatin1Char('/') + expand(as));
            } else if (verb == QLatin1String("write") || verb == QLatin1String("bytes")) {
                // A path in quotes is a JSON string, for names with blanks.
                QString path;
                QString content;
                if (rest.startsWith(QLatin1Char('"'))) {
                    const QJsonArray both =
                        QJsonDocument::fromJson("[" + rest.toUtf8() + "]").array();
                    path = rel(both.at(0).toString());
                    content = both.at(1).toString();
                } else {
                    const qsizetype sp = rest.indexOf(QLatin1Char(' '));
                    path = rel(rest.left(sp));
                    const QJsonDocument text =
                        QJsonDocument::fromJson("[" + rest.mid(sp + 1).toUtf8() + "]");
                    content = text.array().at(0).toString();
                }
                QFile out(path);
                ok = out.open(QIODevice::WriteOnly) &&
                     out.write(verb == QLatin1String("write") ? content.toUtf8()
                                                              : content.toLatin1()) >= 0;
            } else if (verb == QLatin1String("fill")) {
                const QJsonDocument text =
                    QJsonDocument::fromJson("[" +
                                            rest.split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                                .mid(2)
                                                .join(QLatin1Char(' '))
                                                .toUtf8() +
                                            "]");
                const QByteArray unit = text.array().at(0).toString().toLatin1();
                const qsizetype size = words.value(1).toLongLong();
                QByteArray content;
                content.reserve(size);
                while (!unit.isEmpty() && content.size() < size)
                    content += unit;
                content.truncate(size);
                QFile out(rel(words.value(0)));
                ok = out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
            } else if (verb == QLatin1String("rm")) {
                // A folder goes with everything in it.
                const QString path = rel(words.value(0));
                ok = QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
            } else if (verb == QLatin1String("mkdir")) {
                ok = QDir().mkpath(rel(words.value(0)));
            } else if (verb == QLatin1String("program-folder")) {
                // taken before the start
            } else if (verb == QLatin1String("touch")) {
                // #! touch PATH yyyy-MM-ddThh:mm:ss: the file's time of last change.
                QFile f(rel(words.value(0)));
                const QDateTime t = QDateTime::fromString(words.value(1), Qt::ISODate);
                ok = t.isValid() && f.open(QIODevice::ReadWrite) &&
                     f.setFileTime(t, QFileDevice::FileModificationTime);
            } else if (verb == QLatin1String("png")) {
                const QString path = rel(words.value(0));
                if (words.value(1) == QLatin1String("none")) {
                    ok = !QFileInfo::exists(path);
                } else {
                    QImageReader reader(path, "png");
                    const QImage image = reader.read();
                    ok = !image.isNull() && image.width() == words.value(1).toInt() &&
                         image.height() == words.value(2).toInt() && !oneColour(image);
                    if (!ok)
                        std::fprintf(stderr, "%s: %s: %dx%d%s\n", qPrintable(where),
                                     qPrintable(path), image.width(), image.height(),
                                     image.isNull()
                                         ? qPrintable(QStringLiteral(" (") + reader.errorString() +
                                                      QLatin1Char(')'))
                                         : "");
                }
            } else if (verb == QLatin1String("chmod")) {
                ok = ::chmod(QFile::encodeName(rel(words.value(1))).constData(),
                             static_cast<mode_t>(words.value(0).toInt(nullptr, 8))) == 0;
            } else {
                ok = false;
            }
            if (!ok) {
                std::fprintf(stderr, "%s: runner line failed: %s\n", qPrintable(where),
                             qPrintable(line));
                ++failures;
            }
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QString expanded = expand(line);
        if (expanded.startsWith(QLatin1String("[\"dump\""))) ++dumpsSent;
        drive.write(expanded.toUtf8() + '\n');
        drive.waitForBytesWritten();
    }
    drive.closeWriteChannel();
    waitForDumps(dumpsSent);
    if (!drive.waitForFinished(120000)) {
        std::fprintf(stderr, "%s: the driver did not finish\n", qPrintable(scenario));
        drive.kill();
        return 1;
    }
    if (drive.exitCode() != 0) {
        std::fprintf(stderr, "%s: the driver exited with %d\n", qPrintable(scenario),
                     drive.exitCode());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
