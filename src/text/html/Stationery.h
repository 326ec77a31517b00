#pragma once
// The pure parts of choosing and reading a stationery page: its folder, the names that
// count as stationery, the page drawn by a random final letter, the head of the page
// that frames the verse, and the transition effect.
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace html {

// The folder of the chosen stationery with a trailing "/": the setting
// "HTML-Briefpapier" (read with the default "kein Briefpapier") without its last path
// component. For "Original" or a missing key this is "/".
QString stationeryFolder(const QString& setting);

// A file of the program folder is stationery when its name, lower-cased, contains
// both "briefpapier" and ".htm".
bool isStationeryName(const QString& name);

// The letter of a QuickTipp stationery draw: A to Z from r uniform in [0, 1).
QChar stationeryLetter(double r);

// Whether `name` matches "*briefpapier*" + letter + ".htm*", letter case ignored
// (a "*" stands for any text, also an empty one).
bool matchesLetterPattern(const QString& name, QChar letter);
// The first name of a folder listing that matches; empty when none does.
QString findLetterPage(const QStringList& names, QChar letter);

// Whether `name` matches the wildcard `pattern` ("*" only), letter case ignored.
bool wildcardMatch(QStringView name, QStringView pattern);

// The head of a stationery page for the generated page: its lines, each followed by
// CR LF, up to the line with the body start tag; the body tag itself, up to its first
// ">", is taken out of its place and put at the very end. A body tag that is not
// closed on its line leaves the text as read; a page without one gives the whole page.
QString stationeryHead(QStringView pageText);

// The effect shown for a transition setting: 5 wipe downwards, 6 wipe to the right,
// 12 dissolve; 23 draws one of these three from r uniform in [0, 1); 0 and other
// values are returned as they are.
int transitionEffect(int setting, double r);

// The stationery pages of the program folder: each name of its listing (in the order
// given) that counts as stationery, as a full path.
QStringList stationeryPages(const QString& programFolder, const QStringList& names);

// What the choice of the stationery page reads.
struct StationeryChoice {
    QString setting;           // "HTML-Briefpapier", read with the default "kein Briefpapier"
    int change = 0;            // "HTML-Briefpapierwechsel autom."
    bool quickTipp = false;    // StartTipp is 0
    double r = 0;              // uniform in [0, 1), for the letter draw
    QStringList wechselseiten; // the list, filled first when it is empty and change > 0
    qsizetype seitenindex = 0; // 1-based position in the list
    QString buch;              // the verse file: its own stationery when no page is found
};
// The page whose head becomes `DateiAnfang`: with the automatic change, in QuickTipp
// mode the page of the stationery's folder drawn by its final letter, else the list
// entry at `seitenindex`; otherwise the chosen page; the verse file when that page does
// not exist. Empty when neither exists (the head then keeps its value).
QString chooseStationeryPage(const StationeryChoice& choice,
                             const std::function<QStringList(const QString&)>& listFolder,
                             const std::function<bool(const QString&)>& fileExists);

} // namespace html
