#pragma once
// The generated verse page: a verse from an HTML verse file framed by the head and body
// tag of a stationery page (or a small page of its own), with a base address that
// keeps the verse file's links and pictures working, an optional page transition, a
// style block with the text sizes and every HTML font size shifted by the zoom.
//
// Every replacement here replaces all occurrences in one scan from the start (text it
// puts in is not searched again) and compares letter case exactly.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace html {

using PathTest = std::function<bool(const QString&)>;

inline QString productName() {
    return QStringLiteral("Tavelin");
}

// The options the page reads, as stored (a missing key as its default).
struct HtmlPageOptions {
    int stationeryChange = 0;          // "HTML-Briefpapierwechsel autom."
    std::optional<QString> stationery; // "HTML-Briefpapier"; nullopt when missing
    int transition = 0;                // "Bildübergang"
    int zoomPlus = 0;                  // "HTML-Text SchriftgrößePlus"
};

struct HtmlPageInput {
    QString entry;       // Verse(Versindex), empty when the index is outside the list
    QString buch;        // full path of the verse file
    QString dateiAnfang; // page head up to and including the body start tag
    QString dateiEnde;   // page tail after a full read, else empty
    QString label;       // the stationery label, from stationeryLabel()
    QString bild;        // the picture of the last page, kept when no new one is found
};

struct HtmlPage {
    QString text;  // the page, without the final line end
    QString bild;  // background picture of this page
    QString marks; // ",  BW" and ",  BÜ" for the status line
};

// The label of the stationery: `s` is the list entry (automatic change) or the
// setting "HTML-Briefpapier" (default "kein Briefpapier"). For an existing file it is
// the file name without "Briefpapier" and without its extension when that is written
// in small letters: "Briefpapier Rosen.htm" gives " Rosen".
QString stationeryLabel(const QString& s, const PathTest& fileExists);

// A local path as a file address, with the characters a URL cannot carry
// percent-encoded ("/home/a b/v.htm" -> "file:///home/a%20b/v.htm").
QString fileUrl(const QString& path);

// The folder part of a path with its trailing "/", empty when it has no "/".
QString folderWithSlash(const QString& path);

// The style block put in front of the body tag: form X for labels containing "xl".
QString styleBlock(const QString& label, int zoomPlus);

// The font-size rewrite (only for a zoom other than 0): every HTML font size becomes a
// plain number shifted by `zoomPlus`.
QString shiftFontSizes(QString text, int zoomPlus);

// The background picture named by the first "background=" of the page; `previous`
// when there is no dot after it, empty when there is no "background=".
QString backgroundPicture(const QString& page, const QString& previous);

// Builds the page. `folderExists` tells whether the stationery's folder exists.
HtmlPage buildHtmlPage(const HtmlPageInput& in, const HtmlPageOptions& options,
                       const PathTest& folderExists);

// The bytes of `Tavelin.htm`: UTF-8 with a byte-order mark, then the page and one
// CR LF. The mark outranks any charset that the stationery or the verse file declares,
// so every character shows whatever encodings the two came in.
QByteArray htmlPageBytes(const QString& page);

} // namespace html
