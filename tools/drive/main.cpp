// tavelin-drive: runs a script of user actions against the real main window and
// writes the window's state as JSON lines. The end-to-end test harness.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTextStream>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "Dump.h"
#include "KeyDelivery.h"
#include "ScriptedServices.h"
#include "app/Program.h"
#include "platform/SettingsStore.h"

namespace {

// Writes the script line number and the message to standard error and ends the process with status
// 2; because it never returns, the checks in the methods below may go on as if their argument were
// valid.
[[noreturn]] void fail(int lineNo, const QString& message) {
    std::cerr << "tavelin-drive: line " << lineNo << ": " << message.toStdString() << '\n';
    std::exit(2);
}

// Runs one script command at a time: the settings store is made in main before the first line,
// while the program exists only after a "start" command.
struct Driver {
    Paths paths;
    ScriptedState state;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Program> program;
    int lineNo = 0;
    // ["answer", "search", words, hit or null]: the next search dialog is given the
    // words, searches to the end, and closes, having shown hit number `hit` (from 0)
    // of its list when one is given. A dialog opened with no answer stays open, empty.
    std::deque<QPair<QString, std::optional<int>>> searchAnswers;

    // Exits through fail when the argument is missing or not a JSON string; for example, ["set",
    // "Optionen"] stops with "argument 2 must be a string".
    QString str(const QJsonArray& a, int i) {
        if (i >= a.size() || !a[i].isString())
            fail(lineNo, QStringLiteral("argument %1 must be a string").arg(i));
        return a[i].toString();
    }
    // JSON numbers arrive as doubles; callers that need whole numbers truncate them with
    // static_cast, so 2.9 becomes 2.
    double num(const QJsonArray& a, int i) {
        if (i >= a.size() || !a[i].isDouble())
            fail(lineNo, QStringLiteral("argument %1 must be a number").arg(i));
        return a[i].toDouble();
    }
    // Any command that acts on the window calls this first, so using it before ["start"] stops the
    // script instead of dereferencing a null program.
    FrmTip* needWindow() {
        if (!program) fail(lineNo, QStringLiteral("no window yet: use [\"start\"] first"));
        return &program->window();
    }

    // Dispatches on the first element; an empty array or a non-string first element gives an empty
    // command, which ends at "unknown command".
    void run(const QJsonArray& a) {
        const QString cmd = a.isEmpty() ? QString() : a[0].toString();
        if (cmd == QLatin1String("set")) {
            // Writes straight to the settings store, so it also works before "start".
            store->write(str(a, 1), str(a, 2), str(a, 3));
        } else if (cmd == QLatin1String("unset")) {
            store->remove(str(a, 1), str(a, 2));
        } else if (cmd == QLatin1String("random")) {
            // Each number is checked and queued in script order; one line may queue several.
            for (int i = 1; i < a.size(); ++i) {
                const double r = num(a, i);
                if (r < 0 || r >= 1) fail(lineNo, QStringLiteral("random numbers lie in [0, 1)"));
                state.randoms.push_back(static_cast<float>(r));
            }
        } else if (cmd == QLatin1String("now")) {
            // The time must match the format exactly, for example "2002-12-12 12:00:00".
            const QDateTime t =
                QDateTime::fromString(str(a, 1), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            if (!t.isValid()) fail(lineNo, QStringLiteral("bad time: ") + str(a, 1));
            state.now = t;
        } else if (cmd == QLatin1String("advance")) {
            // Seconds become milliseconds, so fractions count: 1.5 moves the scripted clock by
            // 1500 ms; no timer tick is fired.
            state.now = state.now.addMSecs(static_cast<qint64>(num(a, 1) * 1000));
        } else if (cmd == QLatin1String("screen")) {
            // The screen size is given in twips; fractional values are truncated.
            state.screenTwips = QSize(static_cast<int>(num(a, 1)), static_cast<int>(num(a, 2)));
        } else if (cmd == QLatin1String("desktop")) {
            const QString scheme = str(a, 1);
            if (scheme != QLatin1String("dark") && scheme != QLatin1String("light"))
                fail(lineNo, QStringLiteral("desktop is \"dark\" or \"light\""));
            const bool dark = scheme == QLatin1String("dark");
            // The change handler is called only when the scheme really changes and only once the
            // program has registered one.
            const bool changed = dark != state.desktopDark;
            state.desktopDark = dark;
            if (changed && state.desktopChanged) state.desktopChanged();
        } else if (cmd == QLatin1String("programs")) {
            if (a.size() < 2 || !a[1].isArray())
                fail(lineNo, QStringLiteral("programs takes a list"));
            // Replaces the whole list; a non-string entry becomes an empty string.
            state.programs.clear();
            for (const auto& v : a[1].toArray())
                state.programs << v.toString();
        } else if (cmd == QLatin1String("answer")) {
            const QString kind = str(a, 1);
            if (kind == QLatin1String("open")) {
                // An explicit null queues a null QString, which stands for Cancel; a missing
                // answer falls through to str and fails.
                if (a.size() > 2 && a[2].isNull())
                    state.openAnswers.push_back(QString());
                else
                    state.openAnswers.push_back(str(a, 2));
            } else if (kind == QLatin1String("save")) {
                // The same rules as for the open dialog: null means Cancel, a string is the chosen
                // path.
                if (a.size() > 2 && a[2].isNull())
                    state.saveAnswers.push_back(QString());
                else
                    state.saveAnswers.push_back(str(a, 2));
            } else if (kind == QLatin1String("msgbox")) {
                // Any word other than "ok" is taken as Cancel.
                state.msgAnswers.push_back(str(a, 2) == QLatin1String("ok") ? MsgAnswer::Ok
                                                                            : MsgAnswer::Cancel);
            } else if (kind == QLatin1String("search")) {
                std::optional<int> hit;
                // A missing or null hit leaves the optional empty, so the dialog closes without
                // choosing a hit.
                if (a.size() > 3 && !a[3].isNull()) hit = static_cast<int>(num(a, 3));
                searchAnswers.push_back({str(a, 2), hit});
            } else if (kind == QLatin1String("printer")) {
                // Any word other than "ok" queues false for the printer question.
                state.printerAnswers.push_back(str(a, 2) == QLatin1String("ok"));
            } else {
                fail(lineNo, QStringLiteral("unknown answer kind: ") + kind);
            }
        } else if (cmd == QLatin1String("speech")) {
            // The speech engine: "unavailable" (none is there), "available", "done" (the
            // text being read has been read to its end), "fails" (it breaks off).
            const QString what = str(a, 1);
            if (what == QLatin1String("unavailable") || what == QLatin1String("available")) {
                state.speechAvailable = what == QLatin1String("available");
            } else if (what == QLatin1String("done") || what == QLatin1String("fails")) {
                // Outside of reading, these states are ignored; speaking is cleared before the
                // handler runs, so the handler already sees the engine idle.
                if (state.speaking) {
                    state.speaking = false;
                    if (state.speechHandler)
                        state.speechHandler(what == QLatin1String("done") ? SpeechState::Ready
                                                                          : SpeechState::Failed);
                }
            } else {
                fail(lineNo, QStringLiteral("unknown speech state: ") + what);
            }
        } else if (cmd == QLatin1String("start")) {
            // Only one program per script run.
            if (program) fail(lineNo, QStringLiteral("the window is already started"));
            program = std::make_unique<Program>(makeScriptedServices(paths, state), *store);
            // The window and the search handler are set before program->start, so the scripted
            // services and the search dialog are ready for anything that start itself does.
            state.window = &program->window();
            program->suche().setOpenHandler([this](SearchDialog& dialog) {
                // Without a queued answer the dialog is left open and empty.
                if (searchAnswers.empty()) return;
                // The binding copies the front entry, so popping it afterwards leaves words and
                // hit intact.
                const auto [words, hit] = searchAnswers.front();
                searchAnswers.pop_front();
                dialog.setWords(words);
                dialog.startSearch();
                if (hit) dialog.chooseHit(*hit);
                dialog.close();
            });
            program->start();
        } else if (cmd == QLatin1String("activate")) {
            needWindow();
            program->activate();
        } else if (cmd == QLatin1String("click")) {
            const QString name = str(a, 1);
            // mid(5) drops the "Info." prefix, so "Info.Image2" clicks "Image2"; an unknown name
            // fails even when the dialog is closed.
            if (name.startsWith(QLatin1String("Info."))) {
                needWindow();
                const QString control = name.mid(5);
                if (!Info::isClickable(control))
                    fail(lineNo, QStringLiteral("unknown control: ") + name);
                // A click on a dialog that is not open reaches nothing.
                if (Info* info = program->info()) info->click(control);
            } else if (const std::optional<Menu> entry = menuNamed(name)) {
                needWindow()->click(*entry);
            } else {
                // Controls that exist but are not clickable are rejected like unknown names.
                const std::optional<Control> control = controlNamed(name);
                if (!control || !isClickable(*control))
                    fail(lineNo, QStringLiteral("unknown control: ") + name);
                needWindow()->click(*control);
            }
        } else if (cmd == QLatin1String("hover")) {
            const std::optional<Control> control = controlNamed(str(a, 1));
            if (!control) fail(lineNo, QStringLiteral("unknown control: ") + str(a, 1));
            needWindow()->hover(*control);
        } else if (cmd == QLatin1String("key")) {
            const int code = static_cast<int>(num(a, 1));
            // The second argument is optional and defaults to 0; deliverKey returns false for a
            // code that names no key.
            if (!deliverKey(needWindow(), code, a.size() > 2 ? static_cast<int>(num(a, 2)) : 0))
                fail(lineNo, QStringLiteral("no key has the code %1").arg(code));
        } else if (cmd == QLatin1String("key-during-read")) {
            const int code = static_cast<int>(num(a, 1));
            if (!isKeyCode(code)) fail(lineNo, QStringLiteral("no key has the code %1").arg(code));
            // The code is checked now, although the key is only delivered later, while reading.
            state.keysDuringRead.push_back({code, a.size() > 2 ? static_cast<int>(num(a, 2)) : 0});
        } else if (cmd == QLatin1String("tick")) {
            needWindow();
            // The enabled flag is checked before each tick, so a handler that switches the timer
            // off stops the remaining ticks; a count of zero or less does nothing.
            const int n = static_cast<int>(num(a, 1));
            for (int i = 0; i < n; ++i)
                if (state.timerEnabled && state.timerHandler) state.timerHandler();
        } else if (cmd == QLatin1String("resize")) {
            needWindow()->resizeInner(static_cast<int>(num(a, 1)), static_cast<int>(num(a, 2)));
        } else if (cmd == QLatin1String("close")) {
            needWindow()->close();
        } else if (cmd == QLatin1String("dump")) {
            // One compact JSON object per line, flushed at once so a reader of the pipe sees each
            // dump as soon as it is written.
            const QJsonObject d = dumpState(program.get(), *store, state);
            const QByteArray json = QJsonDocument(d).toJson(QJsonDocument::Compact);
            std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        } else {
            fail(lineNo, QStringLiteral("unknown command: ") + cmd);
        }
        // Lets queued events settle before the next script line is read.
        QCoreApplication::processEvents();
    }
};

} // namespace

int main(int argc, char* argv[]) {
    // The display it is given, as the program would use it; offscreen only without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavelin-drive"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs a script against the Tavelin window."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("program-folder"), QStringLiteral("Program folder."),
                      QStringLiteral("DIR")});
    parser.addOption(
        {QStringLiteral("home"), QStringLiteral("The user's home."), QStringLiteral("DIR")});
    parser.process(app);
    // Both folders are required; without them nothing runs and the exit status is 2, the same as
    // for script errors.
    if (!parser.isSet(QStringLiteral("program-folder")) || !parser.isSet(QStringLiteral("home"))) {
        std::cerr << "usage: tavelin-drive --program-folder DIR --home DIR < script > dumps\n";
        return 2;
    }

    Driver d;
    const QString program = QDir(parser.value(QStringLiteral("program-folder"))).absolutePath();
    const QString home = QDir(parser.value(QStringLiteral("home"))).absolutePath();
    d.paths.programFolder = program;
    // The executable is assumed to lie inside the program folder under the name Tavelin.
    d.paths.executablePath = program + QStringLiteral("/Tavelin");
    d.paths.configFolder = home + QStringLiteral("/.config/Tavelin");
    d.paths.cacheFolder = home + QStringLiteral("/.cache/Tavelin");
    d.paths.stateFolder = home + QStringLiteral("/.local/state/Tavelin");
    d.paths.desktopFolder = home + QStringLiteral("/Desktop");
    d.paths.autostartFolder = home + QStringLiteral("/.config/autostart");
    d.paths.picturesFolder = home + QStringLiteral("/Pictures");
    // The store is opened on the existing config folder; settings already stored there from
    // earlier runs are kept.
    d.store = std::make_unique<SettingsStore>(d.paths.configFolder);

    std::string raw;
    while (std::getline(std::cin, raw)) {
        ++d.lineNo;
        const QString line = QString::fromStdString(raw).trimmed();
        // Blank and "#" lines are skipped but still counted, so error messages name the real
        // script line.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
        // Each line must be one JSON array; an object or a scalar is rejected with the parser's
        // message.
        if (error.error != QJsonParseError::NoError || !doc.isArray())
            fail(d.lineNo, QStringLiteral("not a JSON array: ") + error.errorString());
        d.run(doc.array());
    }
    // Destroys the program and its window here, while the store, the scripted state and the
    // application still exist.
    d.program.reset();
    return 0;
}
