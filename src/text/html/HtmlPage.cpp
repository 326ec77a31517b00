// The generated verse page, built in the fixed order of its steps.
#include "text/html/HtmlPage.h"

#include <QRegularExpression>
#include <QUrl>
#include <array>
#include <cstdlib>

namespace html {
namespace {

const QString CrLf = QStringLiteral("\r\n");
const QChar Q = u'"';

// Replaces every `before` in one scan, exact case; an empty `before` changes nothing.
void replaceAll(QString& text, const QString& before, const QString& after) {
    if (before.isEmpty()) return;
    text.replace(before, after, Qt::CaseSensitive);
}

QString lastComponent(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.sliced(dot + 1);
}

QString formA(const QString& entry) {
    const QString name = productName();
    return QStringList{QStringLiteral("<!-- autom. erzeugt vom Programm ") + name +
                           QStringLiteral(" -->"),
                       QStringLiteral("<html>"),
                       QStringLiteral("<head>"),
                       QStringLiteral("<title>") + name + QStringLiteral("</title>"),
                       QStringLiteral("</head><body>"),
                       QStringLiteral("<FONT FACE=\"Arial\" SIZE=\"2\">"),
                       QStringLiteral("<p>") + entry,
                       QStringLiteral("</FONT>"),
                       QStringLiteral("</body>"),
                       QStringLiteral("</html>")}
        .join(CrLf);
}

} // namespace

QString stationeryLabel(const QString& s, const PathTest& fileExists) {
    if (s.isEmpty() || !fileExists || !fileExists(s)) return s;
    QString label = lastComponent(s);
    replaceAll(label, QStringLiteral("Briefpapier"), QString());
    const QString ext = extensionOf(label);
    if (!ext.isEmpty()) replaceAll(label, u'.' + ext.toLower(), QString());
    return label;
}

QString fileUrl(const QString& path) {
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded(QUrl::FullyEncoded));
}

QString folderWithSlash(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString styleBlock(const QString& label, int p) {
    const bool x = label.toLower().contains(QStringLiteral("xl"));
    const QString first = x ? QStringLiteral("font {font-size:%1pt;}").arg(22 + p)
                            : QStringLiteral("body, td {font-size:%1pt;}").arg(10 + p);
    return QStringLiteral("<style>") + CrLf + first + CrLf +
           QStringLiteral("h1 {font-size:%1pt;}").arg(18 + p) + CrLf +
           QStringLiteral("h2 {font-size:%1pt;}").arg(16 + p) + CrLf +
           QStringLiteral("h3 {font-size:%1pt;}").arg(14 + p) + CrLf + QStringLiteral("</style>") +
           CrLf;
}

QString shiftFontSizes(QString t, int p) {
    if (p == 0) return t;
    const auto quoted = [](const QString& n) { return QStringLiteral("size=\"") + n + u'"'; };
    replaceAll(t, QStringLiteral("Size="), QStringLiteral("size="));
    replaceAll(t, QStringLiteral("SIZE="), QStringLiteral("size="));
    replaceAll(t, QStringLiteral("<H"), QStringLiteral("<h"));
    replaceAll(t, QStringLiteral("</H"), QStringLiteral("</h"));
    // Relative sizes, quoted and unquoted; the two forms map negatives differently.
    static const std::array<std::pair<const char*, const char*>, 7> quotedRelative = {
        {{"-3", "1"},
         {"-2", "2"},
         {"-1", "3"},
         {"+1", "4"},
         {"+2", "5"},
         {"+3", "6"},
         {"+4", "7"}}};
    for (const auto& [from, to] : quotedRelative)
        replaceAll(t, quoted(QLatin1String(from)), quoted(QLatin1String(to)));
    static const std::array<std::pair<const char*, const char*>, 7> plainRelative = {{{"-3", "0"},
                                                                                      {"-2", "1"},
                                                                                      {"-1", "2"},
                                                                                      {"+1", "4"},
                                                                                      {"+2", "5"},
                                                                                      {"+3", "6"},
                                                                                      {"+4", "7"}}};
    for (const auto& [from, to] : plainRelative)
        replaceAll(t, QStringLiteral("size=") + QLatin1String(from), quoted(QLatin1String(to)));
    // Plain absolute sizes get quotes: a quoted size is one not yet shifted.
    for (int n = 1; n <= 7; ++n)
        replaceAll(t, QStringLiteral("size=%1").arg(n), quoted(QString::number(n)));
    // The shift writes the size without quotes, so no later step takes it again.
    for (int n = 1; n <= 7; ++n)
        replaceAll(t, quoted(QString::number(n)), QStringLiteral("size=%1").arg(std::abs(n + p)));
    return t;
}

QString backgroundPicture(const QString& page, const QString& previous) {
    static const QString key = QStringLiteral("background=");
    const qsizetype at = page.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0) return QString();
    const qsizetype start = at + key.size();
    const qsizetype dot = page.indexOf(u'.', at);
    QString bild;
    if (dot < 0) {
        bild = previous;
    } else {
        // A quoted name is taken whole, so that a folder with a dot in its name (common
        // for home folders) or a longer extension still gives the picture.
        const qsizetype close =
            start < page.size() && page[start] == Q ? page.indexOf(Q, start + 1) : -1;
        if (close > dot) {
            bild = page.sliced(start + 1, close - start - 1);
        } else {
            // The name ends four characters after the dot (a three-letter extension and
            // its closing quote), and an unquoted one also at a blank or the tag's end.
            bild = page.mid(start, dot + 5 - start);
            const qsizetype end = bild.indexOf(QRegularExpression(QStringLiteral("[\\s>]")));
            if (close < 0 && end >= 0) bild.truncate(end);
        }
    }
    bild.remove(Q);
    return bild;
}

HtmlPage buildHtmlPage(const HtmlPageInput& in, const HtmlPageOptions& o,
                       const PathTest& folderExists) {
    HtmlPage page;
    QString t;
    if (!in.dateiAnfang.toLower().contains(QStringLiteral("<body"))) {
        t = formA(in.entry);
    } else {
        // In-page links point into the verse file, which is not the page shown.
        QString e = in.entry;
        replaceAll(e, QStringLiteral("\"#"), Q + fileUrl(in.buch) + u'#');
        t = QStringLiteral("<!-- autom. erzeugt vom Programm ") + productName() +
            QStringLiteral(" -->") + CrLf +
            QStringLiteral("<!--  Im E-Mailprogramm Text einfügen in Seite [Bearbeiten] -->") +
            CrLf + in.dateiAnfang + CrLf + e + CrLf + in.dateiEnde;
    }

    QString transition;
    if (o.transition > 0)
        transition = CrLf + QStringLiteral("<meta http-equiv=\"Page-Exit\" "
                                           "content=\"RevealTrans(Duration=3,Transition=%1)\">")
                                .arg(o.transition);

    // The base address makes relative links and pictures of the verse file resolve
    // from its folder; it follows both head tags, as does the transition.
    replaceAll(t, QStringLiteral("HEAD>"), QStringLiteral("head>"));
    const QString folder = folderWithSlash(in.buch);
    replaceAll(t, QStringLiteral("head>"),
               QStringLiteral("head>") + CrLf + QStringLiteral("<BASE href=") +
                   fileUrl(folder.isEmpty() ? QStringLiteral("/") : folder) + u'>' + transition);

    replaceAll(t, QStringLiteral("BACKGROUND="), QStringLiteral("background="));

    // A picture named relative to the stationery page is found from its folder.
    const QString f = o.stationery ? folderWithSlash(*o.stationery) : QStringLiteral("ohne");
    if (!f.isEmpty() && folderExists && folderExists(f))
        replaceAll(t, QStringLiteral("background=\""), QStringLiteral("background=\"") + f);

    page.bild = backgroundPicture(t, in.bild);

    const int p = o.zoomPlus;
    replaceAll(t, QStringLiteral("<BODY"), QStringLiteral("<body"));
    replaceAll(t, QStringLiteral("<Body"), QStringLiteral("<body"));
    replaceAll(t, QStringLiteral("<body"), styleBlock(in.label, p) + QStringLiteral("<body"));
    replaceAll(t, QStringLiteral("<DIR>"), QString());
    page.text = shiftFontSizes(std::move(t), p);

    if (o.stationeryChange != 0) page.marks += QStringLiteral(",  BW");
    if (o.transition != 0) page.marks += QStringLiteral(",  BÜ");
    return page;
}

QByteArray htmlPageBytes(const QString& page) {
    return QByteArrayLiteral("\xEF\xBB\xBF") + (page + CrLf).toUtf8();
}

} // namespace html
