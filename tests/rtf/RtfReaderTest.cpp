/*
 * Tests the RTF reader by reading RTF bytes into a QTextDocument and checking the paragraphs'
 * text, the character and paragraph formats, the pictures and the returned read status. The
 * fixture's helpers read a document while expecting a status, join its paragraphs with '|', or
 * return the character format at the first 'X'. Table-driven cases for text, character format and
 * paragraph format run in loops that trace each case's name or RTF, so a failure names its case.
 * Other tests cover hostile and deeply nested input, input that is not RTF and must leave the
 * target document as it was, and inserting RTF at a cursor over a selection.
 */
#include "rtf/RtfReader.h"
#include "RtfTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextImageFormat>
#include <memory>

using rtftest::paragraphs;

namespace {

// Shared helpers for the reader tests; they build a fresh document for every read, so no case sees
// another case's text or formats.
class RtfReader : public rtftest::AppTest {
  protected:
    // Returns the document even when the status differs from the expected one, so the caller can
    // still check what was read from truncated input; the failure message shows at most the first
    // 200 bytes of the RTF.
    std::unique_ptr<QTextDocument> read(QByteArrayView rtf,
                                        rtf::ReadStatus expected = rtf::ReadStatus::Ok) {
        auto doc = std::make_unique<QTextDocument>();
        EXPECT_EQ(rtf::read(rtf, doc.get()), expected) << rtf.toByteArray().left(200).data();
        return doc;
    }
    // Paragraphs are joined with '|', so a trailing '|' in an expected string means an empty last
    // paragraph: "{\rtf1 a\par b\par}" gives "a|b|".
    QString text(QByteArrayView rtf) { return paragraphs(*read(rtf)).join(u'|'); }
    QTextCharFormat formatOfX(QByteArrayView rtf) {
        auto doc = read(rtf);
        const QString all = doc->toRawText();
        // If the RTF has no 'X', pos is -1, the EXPECT_GE below fails the test, and the format
        // returned is the one at the document start.
        const int pos = int(all.indexOf(u'X'));
        EXPECT_GE(pos, 0) << rtf.toByteArray().data();
        QTextCursor c(doc.get());
        // QTextCursor::charFormat gives the format of the character before the cursor, so the
        // cursor goes one past the X; at pos it would report the format of whatever precedes the
        // X.
        c.setPosition(pos + 1);
        return c.charFormat();
    }
};

// One text case: RTF bytes and the expected paragraphs as a UTF-16 literal, so characters outside
// Latin-1 can be written as escapes.
struct TextCase {
    const char* name;
    const char* rtf;
    const char16_t* expected; // paragraphs joined by '|'
};

// Text, special characters, Unicode and destinations: what the reader makes of the
// characters of a file.
const TextCase textCases[] = {
    {"paragraphs", R"({\rtf1 a\par b\par})", u"a|b|"},
    {"no final par", R"({\rtf1 a\par b})", u"a|b"},
    {"backslash line end is par", "{\\rtf1 a\\\nb\\\r\nc}", u"a|b|c"},
    {"raw line ends ignored", "{\\rtf1 a\r\nb\nc}", u"abc"},
    {"line stays in paragraph", R"({\rtf1 a\line b})", u"a\u2028b"},
    {"tab", R"({\rtf1 a\tab b})", u"a\tb"},
    {"escaped symbols", R"({\rtf1 \{\}\\})", u"{}\\"},
    {"nbsp, soft and hard hyphen", R"({\rtf1 a\~b\-c\_d})", u"a\u00a0b\u00adc\u2011d"},
    {"named characters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
     u"\u2014\u2013\u2022\u2018\u2019\u201c\u201d"},
    {"control word eats one space", R"({\rtf1\b  x})", u" x"},
    {"unknown words ignored", R"({\rtf1\foo\bar12 x\baz-3 y})", u"xy"},
    {"hex in Windows-1252", R"({\rtf1\ansi\ansicpg1252 \'e4\'80\'93})", u"\u00e4\u20ac\u201c"},
    {"hex in ansicpg1251", R"({\rtf1\ansi\ansicpg1251 \'e4})", u"\u0434"},
    {"hex in fcharset204 font",
     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f1\'e4\f0\'e4})",
     u"\u0434\u00e4"},
    {"cpg overrides charset", R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1253 Greek;}}\f0\'e1})",
     u"\u03b1"},
    {"double byte split over two hex escapes",
     R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0\'82\'a0\'82\'a2})", u"\u3042\u3044"},
    {"symbol font not Windows-1252",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\f1\'61\'b7\f0 a})", u"\u03b1\u2022a"},
    // Symbol and Wingdings glyphs mean characters; other symbol fonts keep Windows' numbers.
    {"symbol bullet before a tab",
     R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\f0 {\f1 \'b7}\tab Punkt\par})",
     u"\u2022\tPunkt|"},
    {"symbol greek and mathematics",
     R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}}\f1 abpW\'a5\'b9\'d6\'b3\'ae})",
     u"\u03b1\u03b2\u03c0\u03a9\u221e\u2260\u221a\u2265\u2192"},
    {"symbol glyph as u",
     R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}}{\f1\u61623?\u-3913?}\u61623?})",
     u"\u2022\u2022\uf0b7"},
    {"wingdings bullets",
     R"({\rtf1{\fonttbl{\f2\fnil\fcharset2 Wingdings;}}\f2\'a7\'d8\'fc\'6c\'71\'ff})",
     u"\u25aa\u27a2\u2713\u25cf\u2751\uf0ff"},
    {"other symbol font keeps glyph numbers",
     R"({\rtf1{\fonttbl{\f3\fcharset2 Webdings;}}\f3\'61})", u"\uf061"},
    {"listtext bullet",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\pard{\listtext\f1\'b7\tab}Eins\par})",
     u"\u2022\tEins|"},
    // Mac code pages and charsets; the bytes' meaning is checked against iconv and Python.
    {"mac japanese",
     R"({\rtf1\mac\ansicpg10001{\fonttbl\f0\fnil\fcharset78 HiraKakuPro-W3;}\f0 \'82\'cd\'82\'b6\'82\'df\'82\'c9\par})",
     u"\u306f\u3058\u3081\u306b|"},
    {"mac charsets",
     R"({\rtf1\mac{\fonttbl{\f0\fcharset89 C;}{\f1\fcharset85 G;}{\f2\fcharset88 E;}{\f3\fcharset79 K;}{\f4\fcharset86 T;}}\f0\'80\f1\'e1\f2\'de\f3\'b0\'a1\f4\'dc})",
     u"\u0410\u03b1\u0159\uac00\u0130"},
    {"mac icelandic", R"({\rtf1\mac\ansicpg10079 \'a0\'dc\'de\'80})", u"\u00dd\u00d0\u00de\u00c4"},
    // Automatic footnote numbers count through the document; footnotes stay out.
    {"footnote reference numbers",
     R"({\rtf1 Vers{\super\chftn}{\footnote {\super\chftn} Fu\'dfnote}\par b{\super\chftn}{\*\footnote\chftn x}})",
     u"Vers1|b2"},
    // Old-style list labels made from their \pn definition, once.
    {"pn bullet label",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\pard{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}Eins\par})",
     u"\u2022\tEins|"},
    {"pn bullet text", R"({\rtf1\pard{\*\pn\pnlvlblt{\pntxtb a.}}Eins\par})", u"a.\tEins|"},
    {"pn numbers count on",
     R"({\rtf1\pard{\*\pn\pnlvlbody\pndec\pnstart3{\pntxta )}}x\par{\*\pn\pnlvlbody\pndec\pnstart3{\pntxta )}}y\par\pard z\par{\*\pn\pnlvlbody\pnlcltr\pnstart1{\pntxta .}}w\par{\pn\pnlvlbody\pnucrm{\pntxtb (}{\pntxta )}}v})",
     u"3)\tx|4)\ty|z|a.\tw|(II)\tv"},
    {"pntext not doubled",
     R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}}\pard{\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1{\pntxtb\'b7}}Eins\par\pard{\*\pn\pnlvlblt\pnf1{\pntxtb\'b7}}{\pntext\f1\'b7\tab}Zwei\par})",
     u"\u2022\tEins|\u2022\tZwei|"},
    // A nested table's row ends inside its properties; \nonesttables is the stand-in for
    // readers without nested tables.
    {"nested table",
     R"({\rtf1\trowd\cellx4000\pard\intbl A\par\itap2 Innen\nestcell Zwei\nestcell{\*\nesttableprops\trowd\cellx2000\cellx4000\nestrow}{\nonesttables Innen Zwei\par}\pard\intbl\itap1\cell B\cell\row})",
     u"A|Innen\tZwei\t|\tB\t|"},
    // However the writer groups a nested table, its text comes through: cells inside
    // the row properties, properties without a group of their own, cells in groups,
    // a table nested in a nested one.
    {"nested cells inside the row properties",
     R"({\rtf1\trowd\cellx4000\pard\intbl A\par{\*\nesttableprops\trowd\cellx2000\pard\intbl\itap2 Innen\nestcell Zwei\nestcell\nestrow}{\nonesttables\par}\pard\intbl\itap1 B\cell\row})",
     u"A|Innen\tZwei\t|B\t|"},
    {"nested row properties without a group",
     R"({\rtf1\trowd\cellx4000\pard\intbl\itap2 Innen\nestcell\nesttableprops\trowd\cellx2000\nestrow\pard\intbl\itap1 B\cell\row\pard Danach\par})",
     u"Innen\t|B\t|Danach|"},
    {"nested cells in groups of their own",
     R"({\rtf1\trowd\cellx4000\pard\intbl A\par{\pard\intbl\itap2 Eins\nestcell}{Zwei\nestcell}\nestrow\pard\intbl\itap1 B\cell\row})",
     u"A|Eins\tZwei\t|B\t|"},
    {"table in a nested table",
     R"({\rtf1\trowd\cellx4000\pard\intbl\itap2 {Drei\nestcell}{Oben\par}{\*\nesttableprops\trowd\cellx1500\pard\intbl\itap3 {Tief\nestcell}\nestrow}{\nonesttables\par}\pard\intbl\itap2 {Unten\nestcell}\nestrow\pard\intbl\itap1 B\cell\row})",
     u"Drei\tOben|Tief\t|Unten\t|B\t|"},
    // Note numbers in the document's styles, footnotes and endnotes counted apart; a
    // \chftn without its note shows nothing, a note without \chftn its number.
    {"footnote number styles",
     R"({\rtf1\ftnnrlc\aftnnauc\ftnstart3 a\chftn{\*\footnote\chftn x}b\chftn{\*\footnote\ftnalt\chftn y}c{\footnote z}})",
     u"aiiibAciv"},
    {"default endnote numbers and stray chftn",
     R"({\rtf1 a{\*\footnote x}b{\*\footnote\ftnalt y}c\chftn d{\*\footnote\ftnalt z}})",
     u"a1bicdii"},
    {"chicago footnote marks",
     R"({\rtf1\ftnnchi a{\*\footnote}b{\*\footnote}c{\*\footnote}d{\*\footnote}e{\*\footnote}})",
     u"a*b\u2020c\u2021d\u00a7e**"},
    {"hidden footnote has no number", R"({\rtf1 a{\v{\*\footnote x}}b})", u"ab"},
    // A paragraph of a list gets its list's label in place of the file's \listtext;
    // the level text's first character is its length; bullets show by level.
    {"list label from the list table",
     R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc0\levelstartat2{\leveltext\'03(\'00);x}}{\listlevel\levelnfc2{\leveltext\'03\'00.\'01;}}\listid5}}{\*\listoverridetable{\listoverride\listid5\listoverridecount0\ls1}}{\listtext 9.\tab}\pard\ls1 Eins\par\pard\ls1\ilvl1 Unter\par\pard\ls1 Zwei\par\pard\ls1\ilvl1 Neu\par})",
     u"(2)\tEins|2.i\tUnter|(3)\tZwei|3.i\tNeu|"},
    {"list bullets by level",
     R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc23{\leveltext\'01\u8211 ?;}}{\listlevel\levelnfc23{\leveltext\'01o;}}\listid1}}{\*\listoverridetable{\listoverride\listid1\ls1}}{\listtext\'b7\tab}\pard\ls1 a\par{\listtext o\tab}\pard\ls1\ilvl1 b\par\pard\ls1\par})",
     u"\u2022\ta|\u25e6\tb||"},
    {"list unknown to the list table keeps its listtext",
     R"({\rtf1{\listtext X.\tab}\pard\ls4 a\par})", u"X.\ta|"},
    // A hidden paragraph mark still ends the paragraph.
    {"hidden paragraph mark", R"({\rtf1 a\v\par\v0 b\par{\v c\par}d})", u"a|b||d"},
    {"brace ends u fallback skip", R"({\rtf1{\b\u8364}y})", u"\u20acy"},
    {"u with uc1 skips one", R"({\rtf1\uc1\u8364?x})", u"\u20acx"},
    {"uc defaults to 1", R"({\rtf1\u8364?x})", u"\u20acx"},
    {"u with uc0 skips none", R"({\rtf1\uc0\u8364 x})", u"\u20acx"},
    {"u with uc2 skips two", R"({\rtf1\uc2\u8364\'80\'80x})", u"\u20acx"},
    {"uc2 skip counts hex and text", R"({\rtf1\uc2\u8364 ?\'80x})", u"\u20acx"},
    {"negative u", R"({\rtf1\u-4064?})", u"\uf020"},
    {"out of range u", R"({\rtf1\u99999999?\u-99999?})", u"\ufffd\ufffd"},
    {"surrogate pair", R"({\rtf1\u-10179?\u-8704?})", u"\U0001f600"},
    {"lone surrogate replaced", R"({\rtf1\u-10179?x})", u"\ufffdx"},
    {"uc scoped to group", R"({\rtf1{\uc2 \u8364??}\u8364?x})", u"\u20ac\u20acx"},
    {"brace ends fallback skip", R"({\rtf1\uc3\u8364{x}y})", u"\u20acxy"},
    {"upr takes ud half", R"({\rtf1{\upr{ansi text}{\*\ud{\u8364?}}}x})", u"\u20acx"},
    {"skipped destinations",
     R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}{\*\generator G;}{\*\foo x}a})", u"a"},
    {"field shows its result", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})",
     u"link"},
    {"field instruction without star", R"({\rtf1{\field{\fldinst PAGE}{\fldrslt 7}}})", u"7"},
    {"bin skipped by length", "{\\rtf1 a{\\*\\foo\\bin5 }}{\\}}b}", u"ab"},
    {"bin outside destination", "{\\rtf1 a\\bin3 {}\\b}", u"ab"},
    {"hidden text", R"({\rtf1 a{\v hidden}b})", u"ab"},
    {"nonshppict skipped", R"({\rtf1{\*\shppict x}{\nonshppict y}z})", u"xz"},
    {"table cells", R"({\rtf1\trowd a\cell b\cell\row c})", u"a\tb\t|c"},
    {"control characters dropped",
     "{\\rtf1 a\\'0d\\'00\x01"
     "b}",
     u"ab"},
    {"text after the document ignored", R"({\rtf1 a}b{c})", u"a"},
};

// EXPECT rather than ASSERT, so every case runs and each failure carries the case's name.
TEST_F(RtfReader, Text) {
    for (const TextCase& c : textCases) {
        EXPECT_EQ(text(c.rtf), QString::fromUtf16(c.expected)) << c.name;
    }
}

// One character-format case; the checked run is the one holding 'X', and bold counts as any weight
// from DemiBold up.
struct CharCase {
    const char* rtf;
    bool bold, italic, underline, strike;
    double points;
    const char* family; // "" when the run has none
    const char* fg;     // "-" when unset
    const char* bg;
};

// Worked values: \fs23 is 23 half points, so 11.5 pt; \fs999999 is capped at 1638 pt; \plain drops
// bold, italic and \fs40 back to 12 pt; with \deff1 and flat font entries the run takes "Times"
// without any \f; \cf7 beyond a one-colour table leaves the foreground unset; \cf0 sets it back to
// unset.
const CharCase charCases[] = {
    {R"({\rtf1 X})", false, false, false, false, 12, "", "-", "-"},
    {R"({\rtf1\b X})", true, false, false, false, 12, "", "-", "-"},
    {R"({\rtf1\b\b0 X})", false, false, false, false, 12, "", "-", "-"},
    {R"({\rtf1\i\ul\strike X})", false, true, true, true, 12, "", "-", "-"},
    {R"({\rtf1\ul\ulnone X})", false, false, false, false, 12, "", "-", "-"},
    {R"({\rtf1\uldb X})", false, false, true, false, 12, "", "-", "-"},
    {R"({\rtf1\fs23 X})", false, false, false, false, 11.5, "", "-", "-"},
    {R"({\rtf1\fs999999 X})", false, false, false, false, 1638, "", "-", "-"},
    {R"({\rtf1{\b a}X})", false, false, false, false, 12, "", "-", "-"},
    {R"({\rtf1\b\i\fs40\plain X})", false, false, false, false, 12, "", "-", "-"},
    {R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}}\f1 X})", false, false,
     false, false, 12, "Times New Roman", "-", "-"},
    {R"({\rtf1\deff1{\fonttbl\f0\fswiss Arial;\f1\froman Times;}X})", false, false, false, false,
     12, "Times", "-", "-"},
    {R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\cf1\highlight2 X})", false,
     false, false, false, 12, "", "#ff0000", "#0000ff"},
    {R"({\rtf1{\colortbl;\red255\green0\blue0;}\cb1\cf7 X})", false, false, false, false, 12, "",
     "-", "#ff0000"},
    {R"({\rtf1{\colortbl;\red255\green0\blue0;}\cf1\cf0 X})", false, false, false, false, 12, "",
     "-", "-"},
};

// The size is compared exactly, and a run with no \fs is expected at 12 pt, so the reader gives
// every run an explicit point size.
TEST_F(RtfReader, CharacterFormat) {
    for (const CharCase& c : charCases) {
        SCOPED_TRACE(c.rtf);
        const QTextCharFormat f = formatOfX(c.rtf);
        EXPECT_EQ(f.fontWeight() >= QFont::DemiBold, c.bold);
        EXPECT_EQ(f.fontItalic(), c.italic);
        EXPECT_EQ(f.fontUnderline(), c.underline);
        EXPECT_EQ(f.fontStrikeOut(), c.strike);
        EXPECT_DOUBLE_EQ(f.fontPointSize(), c.points);
        const QStringList fams = f.fontFamilies().toStringList();
        EXPECT_EQ(fams.isEmpty() ? QString() : fams.first(), QString::fromUtf8(c.family));
        // rtftest::colorName turns a brush into "#rrggbb" or "-", matching the strings in the
        // cases.
        EXPECT_EQ(rtftest::colorName(f.foreground()), QString::fromUtf8(c.fg));
        EXPECT_EQ(rtftest::colorName(f.background()), QString::fromUtf8(c.bg));
    }
}

// \super and \sub map to Qt's vertical alignments, and \nosupersub turns either back to normal.
TEST_F(RtfReader, SuperAndSubscript) {
    EXPECT_EQ(formatOfX(R"({\rtf1\super X})").verticalAlignment(),
              QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatOfX(R"({\rtf1\sub X})").verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatOfX(R"({\rtf1\sub\nosupersub X})").verticalAlignment(),
              QTextCharFormat::AlignNormal);
}

// One paragraph-format case; margins are in pixels at 15 twips per pixel, so \li720 is 48.
struct ParaCase {
    const char* rtf; // the first paragraph is checked
    Qt::Alignment align;
    double left, right, indent, top, bottom; // pixels: twips / 15
};

// Worked values: \li720\ri360\fi-180\sb120\sa240 gives 48, 24, -12, 8 and 16 pixels; \qc\ql keeps
// the last one, left; \pard drops both \qc and \li720; \li99999999 stops at 2112 pixels, which is
// 31680 twips.
const ParaCase paraCases[] = {
    {R"({\rtf1 a\par})", Qt::AlignLeft, 0, 0, 0, 0, 0},
    {R"({\rtf1\qc a\par})", Qt::AlignHCenter, 0, 0, 0, 0, 0},
    {R"({\rtf1\qr a\par})", Qt::AlignRight, 0, 0, 0, 0, 0},
    {R"({\rtf1\qj a\par})", Qt::AlignJustify, 0, 0, 0, 0, 0},
    {R"({\rtf1\qc\ql a\par})", Qt::AlignLeft, 0, 0, 0, 0, 0},
    {R"({\rtf1\li720\ri360\fi-180\sb120\sa240 a\par})", Qt::AlignLeft, 48, 24, -12, 8, 16},
    {R"({\rtf1\qc\li720\pard a\par})", Qt::AlignLeft, 0, 0, 0, 0, 0},
    // The properties in force at \par are the paragraph's, wherever they were set.
    {R"({\rtf1 a\qr\par})", Qt::AlignRight, 0, 0, 0, 0, 0},
    {R"({\rtf1\li99999999 a\par})", Qt::AlignLeft, 2112, 0, 0, 0, 0},
};

// Alignment is masked to its horizontal bits so that any vertical flag the reader sets does not
// spoil the comparison with the case's value.
TEST_F(RtfReader, ParagraphFormat) {
    for (const ParaCase& c : paraCases) {
        SCOPED_TRACE(c.rtf);
        const QTextBlockFormat f = read(c.rtf)->begin().blockFormat();
        EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, c.align);
        EXPECT_DOUBLE_EQ(f.leftMargin(), c.left);
        EXPECT_DOUBLE_EQ(f.rightMargin(), c.right);
        EXPECT_DOUBLE_EQ(f.textIndent(), c.indent);
        EXPECT_DOUBLE_EQ(f.topMargin(), c.top);
        EXPECT_DOUBLE_EQ(f.bottomMargin(), c.bottom);
    }
}

// Qt::AlignHCenter is 4 and Qt::AlignLeft is 1, so "4,4,1" shows \qc holding across two \par until
// \pard resets it for the third paragraph.
TEST_F(RtfReader, ParagraphFormatPersistsUntilPard) {
    auto doc = read(R"({\rtf1\qc a\par b\par\pard c})");
    QStringList aligns;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        aligns << QString::number(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
    EXPECT_EQ(aligns.join(u','), QStringLiteral("4,4,1"));
}

// Picture data in RTF is written as hex digits, two per byte, so the images are hex-encoded before
// they are put into \pict groups.
QByteArray hexOf(const QByteArray& data) {
    return data.toHex();
}

// A 3x2 red image encoded in memory in the given format, giving real PNG or JPEG bytes for the
// picture cases.
QByteArray encoded(const char* format) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return data;
}

// Expected sizes: \picw3\pich2 gives 3x2; \picwgoal450\pichgoal300 are twips, 450/15 by 300/15, so
// 30x20; the \shppict picture is taken and its \nonshppict twin dropped; a \wmetafile8 picture and
// hex that is no PNG give no image; after \bin the raw bytes follow, so the length is half the hex
// length.
TEST_F(RtfReader, Pictures) {
    const QByteArray png = hexOf(encoded("PNG"));
    const QByteArray jpeg = hexOf(encoded("JPEG"));
    struct Case {
        QByteArray rtf;
        QString expected;
    } cases[] = {
        {"{\\rtf1 a{\\pict\\pngblip\\picw3\\pich2 " + png + "}b}", "{img 3x2}"},
        {"{\\rtf1 a{\\pict\\jpegblip\\picwgoal450\\pichgoal300 " + jpeg + "}b}", "{img 30x20}"},
        {"{\\rtf1 a{\\*\\shppict{\\pict\\pngblip " + png + "}}{\\nonshppict{\\pict\\wmetafile8 " +
             png + "}}b}",
         "{img 3x2}"},
        {"{\\rtf1 a{\\pict\\wmetafile8 " + png + "}b}", ""},
        {"{\\rtf1 a{\\pict\\pngblip 0123456789abcdef}b}", ""}, // not a PNG at all
        {"{\\rtf1 a{\\pict\\pngblip\\bin" + QByteArray::number(png.size() / 2) + " " +
             QByteArray::fromHex(png) + "}b}",
         "{img 3x2}"},
    };
    // rtftest::describe marks each image as "{img WxH}"; a case with an empty expected string must
    // produce no image at all.
    for (const Case& c : cases) {
        auto doc = read(c.rtf);
        const QString d = rtftest::describe(*doc);
        EXPECT_EQ(d.contains(QStringLiteral("{img")), !c.expected.isEmpty()) << d.toStdString();
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(d.contains(c.expected)) << d.toStdString();
        }
        // Whether or not a picture was made, the text around it must read "ab" once the object
        // replacement character an image occupies is removed, so no picture data leaks into the
        // text.
        EXPECT_EQ(doc->toPlainText().remove(QChar::ObjectReplacementCharacter),
                  QStringLiteral("ab"));
    }
}

// Hostile input: each gets a defined result and must neither crash nor hang.
TEST_F(RtfReader, AdversarialInput) {
    // 100,000 balanced groups around one character: the reader must read the text through that
    // depth and return to the outer level for the final b.
    const QByteArray deep =
        "{\\rtf1 a" + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "b}";
    EXPECT_EQ(text(deep), QStringLiteral("axb"));

    // Groups that never close give Truncated, yet the text read so far stays in the document.
    const QByteArray deepUnclosed = "{\\rtf1 a" + QByteArray(100000, '{') + "x";
    EXPECT_EQ(paragraphs(*read(deepUnclosed, rtf::ReadStatus::Truncated)).join(u'|'),
              QStringLiteral("ax"));

    // A change of format in every one of 100,000 groups: each level keeps its own.
    QByteArray deepFormats = "{\\rtf1 ";
    // Groups alternate \b and \b0, and the innermost one, holding X, is \b0, so X is not bold. The
    // 99,999 closing braces leave only the first, bold group open, which takes y before it closes;
    // z then follows in the outer group.
    for (int i = 0; i < 100000; ++i)
        deepFormats += i % 2 ? "{\\b0 " : "{\\b ";
    deepFormats += "X" + QByteArray(99999, '}') + "y}z}";
    EXPECT_EQ(text(deepFormats), QStringLiteral("Xyz"));
    EXPECT_FALSE(formatOfX(deepFormats).fontWeight() >= QFont::DemiBold);

    // A \bin length far beyond the input gives Truncated and keeps the text before it.
    EXPECT_EQ(
        paragraphs(*read("{\\rtf1 a\\bin2147483647 xyz", rtf::ReadStatus::Truncated)).join(u'|'),
        QStringLiteral("a"));
    // A \bin length that overflows any integer type is treated the same way, not wrapped to a
    // small count.
    EXPECT_EQ(paragraphs(*read("{\\rtf1 a\\bin99999999999999999999 x}", rtf::ReadStatus::Truncated))
                  .join(u'|'),
              QStringLiteral("a"));
    // Unclosed groups at the end still contribute their text: c from the open bold group joins b.
    EXPECT_EQ(paragraphs(*read("{\\rtf1 a\\par b{\\b c", rtf::ReadStatus::Truncated)).join(u'|'),
              QStringLiteral("a|bc"));
    // A hex escape cut short after one digit ends as Truncated, with the lone digit kept as text,
    // while a trailing backslash adds nothing.
    EXPECT_EQ(paragraphs(*read("{\\rtf1 a\\'4", rtf::ReadStatus::Truncated)).join(u'|'),
              QStringLiteral("a4"));
    EXPECT_EQ(paragraphs(*read("{\\rtf1 a\\", rtf::ReadStatus::Truncated)).join(u'|'),
              QStringLiteral("a"));
    // Closing braces after the document's end are ignored rather than read as text or as an error.
    EXPECT_EQ(text("{\\rtf1 a}}}}"), QStringLiteral("a"));

    // Each of these inputs has no leading "{\rtf": the result is NotRtf and the target document
    // keeps its earlier text, so a failed read never clears it.
    for (const char* notRtf : {"", "hello", "{\\rt", "\\rtf1 x", "{rtf1}", "\xff\xfe{"}) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("kept"));
        EXPECT_EQ(rtf::read(notRtf, &doc), rtf::ReadStatus::NotRtf) << notRtf;
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("kept"));
    }
    // A UTF-8 byte order mark and whitespace, including line ends, before "{\rtf" still count as
    // RTF.
    EXPECT_TRUE(rtf::looksLikeRtf("\xEF\xBB\xBF \r\n{\\rtf1}"));

    // Font and colour tables stop growing at their limits.
    QByteArray fonts = "{\\rtf1{\\fonttbl";
    // 5,000 font entries; \f4999 is expected to find no family, so the font table stops taking
    // entries before it reaches that number.
    for (int i = 0; i < 5000; ++i)
        fonts += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
    fonts += "}\\f4999 X}";
    const QStringList fams = formatOfX(fonts).fontFamilies().toStringList();
    EXPECT_TRUE(fams.isEmpty());
}

// Real files nest thousands of groups deep; their text and formats are all read.
TEST_F(RtfReader, DeepGroupsKeepTheirText) {
    // 3,000 nested groups, a depth that real files reach; the text inside and after them must both
    // arrive.
    const QByteArray outlook =
        "{\\rtf1\\ansi " + QByteArray(3000, '{') + "tief" + QByteArray(3000, '}') + " flach\\par}";
    EXPECT_EQ(text(outlook), QStringLiteral("tief flach|"));

    // A bold group wrapping 5,000 more: the inner \b0 group holds n, then X comes after it in the
    // still-bold level.
    auto doc =
        read("{\\rtf1 a{\\b" + QByteArray(5000, '{') + "{\\b0 n}X" + QByteArray(5000, '}') + "}c}");
    EXPECT_EQ(paragraphs(*doc).join(u'|'), QStringLiteral("anXc"));
    // In describe's run strings "12" is the size and "12b" marks bold, so "an" and "c" are plain
    // and only X is bold: each level kept its own format through the depth.
    const QString d = rtftest::describe(*doc);
    EXPECT_TRUE(d.contains(QStringLiteral(" 12 v0 -/-}an")) &&
                d.contains(QStringLiteral(" 12b v0 -/-}X")) &&
                d.contains(QStringLiteral(" 12 v0 -/-}c")))
        << d.toStdString();
}

// rtf::insert reads RTF at a cursor and returns a read status like rtf::read.
TEST_F(RtfReader, InsertAtCursorReplacesSelection) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("one two three"));
    QTextCursor c(&doc);
    c.setPosition(4);
    c.setPosition(7, QTextCursor::KeepAnchor);
    // The selection from 4 to 7 covers "two"; it is replaced by "2", a paragraph break and "x",
    // which splits the single line into "one 2" and "x three".
    EXPECT_EQ(rtf::insert(R"({\rtf1 {\b 2}\par x})", c), rtf::ReadStatus::Ok);
    EXPECT_EQ(paragraphs(doc).join(u'|'), QStringLiteral("one 2|x three"));
}

} // namespace
