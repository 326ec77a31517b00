#pragma once
// The text of Tavelin's shortcut file (a freedesktop.org Desktop Entry) and the way
// back from its Exec line to the program path. The program path may hold blanks,
// quotes, backslashes, "$", "`", "%" or umlauts; the quoting and escaping here is
// what the Desktop Entry rules require, so every desktop starts the same program.
#include <QString>
#include <QStringList>
#include <optional>

struct ShortcutTarget {
    QString programPath;   // the running program, as it is
    QString programFolder; // its folder, the working folder of the started program
    QString iconPath;      // the icon file; no Icon line when empty
};

// The whole file, UTF-8 text with LF line ends. The program is started with
// `arguments` after its path (the autostart shortcut passes --autostart).
QString desktopEntryText(const ShortcutTarget& target, const QStringList& arguments = {});

// One argument of an Exec line: always quoted, with ", `, $ and \ escaped by a
// backslash and % doubled (the rules for a quoted argument; not yet escaped as a
// string value).
QString quoteExecArgument(const QString& argument);

// A value of the type "string" as written in the file: \ , newline, tab and carriage
// return escaped, and a leading blank written as \s.
QString escapeStringValue(const QString& value);
// The inverse: \s, \n, \t, \r and \\ replaced; other backslashes stay as they are.
QString unescapeStringValue(const QString& raw);

// The value of a key in the [Desktop Entry] group of a file's text, unescaped.
std::optional<QString> desktopEntryValue(const QString& fileText, const QString& key);

// Splits an (already unescaped) Exec value into its arguments the way a desktop
// does: blanks separate, double quotes group, inside quotes a backslash escapes ",
// `, $ and \, "%%" is a literal %, and a field code such as %f standing alone is
// dropped (nothing is passed for it). nullopt when a quote is left open.
std::optional<QStringList> execArguments(const QString& execValue);
