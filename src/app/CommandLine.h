#pragma once
// The command line: what a start asks for, the texts of --help and --version, and
// --vers, one verse drawn as the QuickTipp reading draws it, printed as plain text.
// None of it needs a window or the desktop.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class SettingsStore;

namespace cli {

enum class Action {
    Window,  // the program's window, as without arguments
    Help,    // --help, -h
    Version, // --version
    Verse,   // --vers [FILE]
    Search,  // --suche WORD… [--datei FILE]
    Wrong,   // an argument the program does not take
};

struct Request {
    Action action = Action::Window;
    std::optional<QString> file; // --vers FILE
    bool today = false;          // --heute: the day's verse
    QString wrong;               // the argument that is not taken
    bool autostart = false;      // --autostart: started by the autostart shortcut
    QStringList words;           // --suche: the words to find
};

// The arguments after the program's name, before QApplication is made (which costs a
// connection to the display). Qt's own options (-platform, -style, …) are passed over:
// QApplication takes them on the way to the window.
Request parse(const QStringList& arguments);

QString usageText();
QString versionText();
// The line on stderr for an argument not taken, with the hint to --help.
QString wrongArgumentText(const QString& argument);

// Exit codes: 0 done, 1 the file cannot be read or holds no verse, 2 wrong usage.
enum ExitCode { Done = 0, Failed = 1, WrongUsage = 2 };

struct VerseOutput {
    int exitCode = Done;
    QString out; // the verse, ending with a line end
    QString err; // the message, ending with a line end
};
// The file: the one given, or the one the program starts with (the start file when
// it is switched on, else the last file), or the standard file of the program folder.
// `random` gives numbers in [0, 1). Verse indexes are kept in `cacheFolder` (none
// when empty).
// With "Jeder Vers einmal" on, the draw goes on with the window's round, kept in
// `stateFolder` (none when empty); with `today` set, the verse is the day's verse of
// that date, the one the window shows that day.
struct VerseWish {
    QString stateFolder;
    std::optional<QDate> today;
};
VerseOutput verse(const std::optional<QString>& file, const QString& programFolder,
                  const QString& cacheFolder, SettingsStore& store,
                  const std::function<float()>& random, const VerseWish& wish = {});

// --suche: every verse of the file that holds all the words, as plain text, one after
// the other with a line of "%" between, as fortune separates its entries. `out` is
// given the text in UTF-8 piece by piece, as the hits are found. The file is chosen as
// for --vers. Exit code 1 also when nothing was found.
struct SearchOutput {
    int exitCode = Done;
    QString err;
};
SearchOutput searchVerses(const QStringList& words, const std::optional<QString>& file,
                          const QString& programFolder, const QString& cacheFolder,
                          SettingsStore& store, const std::function<void(QByteArrayView)>& out);

} // namespace cli
