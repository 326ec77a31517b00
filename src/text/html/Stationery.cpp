// Stationery pages: folder, names, the letter draw, the head of the page, transitions.
#include "text/html/Stationery.h"

#include "text/html/HtmlCut.h"

namespace html {

// Keeps the text up to and including the last slash, e.g. "C:/Papier/briefpapierA.htm" gives
// "C:/Papier/"; that part already ends in a slash, so one is added only when there is no slash.
QString stationeryFolder(const QString& setting) {
    const qsizetype slash = setting.lastIndexOf(u'/');
    QString d = slash < 0 ? QString() : setting.left(slash + 1);
    if (!d.endsWith(u'/')) d += u'/';
    return d;
}

bool isStationeryName(const QString& name) {
    const QString lower = name.toLower();
    return lower.contains(QStringLiteral("briefpapier")) && lower.contains(QStringLiteral(".htm"));
}

// 26·r + 65 truncated: r = 0 gives 65 'A', r = 0.5 gives 78 'N', r just under 1 gives 90 'Z'; the
// clamps keep any other r within A to Z.
QChar stationeryLetter(double r) {
    int code = static_cast<int>(26.0 * r + 65.0);
    if (code < 'A') code = 'A';
    if (code > 'Z') code = 'Z';
    return QChar(code);
}

bool wildcardMatch(QStringView name, QStringView pattern) {
    // The classic linear matcher with one back-track point: the last "*" seen.
    const auto same = [](QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); };
    qsizetype n = 0, p = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() && same(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (star >= 0) {
            // On a mismatch after a star, the star takes one more name character and the pattern
            // resumes after it: name "ab" against "*b" first tries 'a' against 'b', then restarts
            // at n = 1 and matches.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match empty text, so a name ending in ".htm" still matches a pattern ending
    // in ".htm*".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool matchesLetterPattern(const QString& name, QChar letter) {
    return wildcardMatch(name, QStringLiteral("*briefpapier*") + letter + QStringLiteral(".htm*"));
}

QString findLetterPage(const QStringList& names, QChar letter) {
    for (const QString& name : names)
        if (matchesLetterPattern(name, letter)) return name;
    return QString();
}

QString stationeryHead(QStringView pageText) {
    QString head;
    for (const QString& line : splitLines(pageText)) {
        // Only the new line and the end of the text before it can hold a new "<body".
        const qsizetype from = head.size() >= 4 ? head.size() - 4 : 0;
        head += line + QStringLiteral("\r\n");
        const qsizetype at = indexOfTag(head, u"<body", from);
        if (at < 0) continue;
        const qsizetype gt = head.indexOf(u'>', at);
        if (gt < 0) return head; // the tag goes on in the next line
        const QString tag = head.sliced(at, gt - at + 1);
        // remove() takes out every copy of the exact tag text: "<html>\r\n<body x>\r\n" gives
        // "<html>\r\n\r\n<body x>", and the lines after the body line are left out.
        head.remove(tag, Qt::CaseSensitive);
        return head + tag;
    }
    return head;
}

int transitionEffect(int setting, double r) {
    if (setting != 23) return setting;
    static constexpr int effects[] = {5, 6, 12};
    // r below 1/3 gives 5, below 2/3 gives 6, otherwise 12; the clamps cover r outside [0, 1).
    int i = static_cast<int>(r * 3.0);
    if (i < 0) i = 0;
    if (i > 2) i = 2;
    return effects[i];
}

QStringList stationeryPages(const QString& programFolder, const QStringList& names) {
    QStringList pages;
    for (const QString& name : names)
        if (isStationeryName(name)) pages.append(programFolder + u'/' + name);
    return pages;
}

QString chooseStationeryPage(const StationeryChoice& in,
                             const std::function<QStringList(const QString&)>& listFolder,
                             const std::function<bool(const QString&)>& fileExists) {
    // A path counts only when it is not empty, fileExists is given and it reports the path as
    // present.
    const auto exists = [&](const QString& path) {
        return !path.isEmpty() && fileExists && fileExists(path);
    };
    QString c;
    if (in.change > 0) {
        bool found = false;
        if (in.quickTipp) {
            const QString d = stationeryFolder(in.setting);
            c = d +
                findLetterPage(listFolder ? listFolder(d) : QStringList(), stationeryLetter(in.r));
            found = exists(c);
        }
        // seitenindex is 1-based; out of range, c stays as the letter draw left it, or empty
        // without QuickTipp.
        if (!found && in.seitenindex >= 1 && in.seitenindex <= in.wechselseiten.size())
            c = in.wechselseiten[in.seitenindex - 1];
    } else {
        c = in.setting;
    }
    // Any candidate that does not exist, the chosen setting as well as the drawn or listed page,
    // gives way to the verse file.
    if (!exists(c)) c = in.buch;
    return exists(c) ? c : QString();
}

} // namespace html
