// Keeping a verse in a text file, a fortune collection or an HTML file: what the file
// becomes, read back by the program's own readers, and what stays as it was.
#include "text/kept/KeptVerses.h"
#include "text/Encoding.h"
#include "text/Fortune.h"
#include "text/html/HtmlKeep.h"
#include "text/html/HtmlVerses.h"

#include <gtest/gtest.h>

namespace {

// Comparing as std::string lets a failing EXPECT_EQ print both byte strings as text.
std::string str(const QByteArray& b) {
    return b.toStdString();
}

// Reads a collection back the way the program does: each span from fortune::entrySpans is cut from
// the file, start up to end, and fortune::entryText turns it into text, so the tests compare
// entries rather than separator bytes.
QStringList fortuneEntries(const QByteArray& file) {
    QStringList entries;
    for (const fortune::Span& s : fortune::entrySpans(file))
        entries << fortune::entryText(QByteArrayView(file).sliced(s.start, s.end - s.start));
    return entries;
}

// The text of each verse html::readHtmlVerses finds, in file order, with its markup gone, as the
// expectations below show.
QStringList htmlTexts(const QByteArray& file) {
    QStringList texts;
    for (const html::HtmlVerse& v : html::readHtmlVerses(file).verses)
        texts << v.text;
    return texts;
}

} // namespace

// The extension picks the name and is matched without regard to case, but always comes out lower
// case: ".TXT" gives ".txt" and ".HTML" gives ".html". A collection with no extension and a ".u8"
// file get the bare name; ".doc" gives an empty string.
TEST(KeptVerses, NamesFollowTheKindOnScreen) {
    EXPECT_EQ(kept::fileNameFor(QStringLiteral("/a/b.TXT")), QStringLiteral("Gemerkte Verse.txt"));
    EXPECT_EQ(kept::fileNameFor(QStringLiteral("/a/b.rtf")), QStringLiteral("Gemerkte Verse.rtf"));
    EXPECT_EQ(kept::fileNameFor(QStringLiteral("/a/b.htm")), QStringLiteral("Gemerkte Verse.htm"));
    EXPECT_EQ(kept::fileNameFor(QStringLiteral("/a/b.HTML")),
              QStringLiteral("Gemerkte Verse.html"));
    EXPECT_EQ(kept::fileNameFor(QStringLiteral("/usr/share/games/fortunes/de/liebe")),
              QStringLiteral("Gemerkte Verse"));
    EXPECT_EQ(kept::fileNameFor(QStringLiteral("/a/b.u8")), QStringLiteral("Gemerkte Verse"));
    EXPECT_EQ(kept::fileNameFor(QStringLiteral("/a/b.doc")), QString());
    // The kept file of a collection is read as a collection again.
    EXPECT_EQ(verseKindOf(QStringLiteral("/p/Gemerkte Verse")), VerseKind::Fortune);
    // For x.html the list starts with the name for its own extension, then the other HTML
    // spelling, then the other kinds.
    EXPECT_EQ(kept::candidateNames(VerseKind::Html, QStringLiteral("x.html")),
              (QStringList{"Gemerkte Verse.html", "Gemerkte Verse.htm", "Gemerkte Verse.txt",
                           "Gemerkte Verse.rtf", "Gemerkte Verse"}));
}

// An empty file gets UTF-8 and LF. A missing final line end is added before the verse, a file's CR
// LF is used for the new line too, and a Windows-1252 file stays Windows-1252 while the verse fits
// in it.
TEST(KeptVerses, TextLineAppendedInTheFilesOwnForm) {
    struct Case {
        const char* name;
        QByteArray file;
        QString line;
        QByteArray expected;
    };
    const Case cases[] = {
        {"new file, UTF-8", "", QStringLiteral("Grüße"),
         "Gr\xc3\xbc\xc3\x9f"
         "e\n"},
        {"no line end at the end", "Eins", QStringLiteral("Zwei"), "Eins\nZwei\n"},
        {"CR LF kept", "Eins\r\n", QStringLiteral("Zwei"), "Eins\r\nZwei\r\n"},
        {"Windows-1252 stays",
         "M\xfc"
         "de\n",
         QStringLiteral("Grüße"),
         "M\xfc"
         "de\nGr\xfc\xdf"
         "e\n"},
        // Windows-1252 cannot hold the verse: the whole file turns to UTF-8, unchanged
        // in its characters.
        {"Windows-1252 to UTF-8",
         "M\xfc"
         "de\n",
         QStringLiteral("Ωμέγα"),
         "M\xc3\xbc"
         "de\n\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kept::Kept k = kept::appendLine(c.file, c.line);
        ASSERT_EQ(k.outcome, kept::Outcome::Added);
        EXPECT_EQ(str(k.bytes), str(c.expected));
        // Read back with kept::textLines, the last line is the verse unchanged, whichever encoding
        // and line end were chosen.
        EXPECT_EQ(kept::textLines(k.bytes).constLast(), c.line);
    }
}

// Blanks count as equal when looking for duplicates: the stored line has leading, doubled and
// trailing blanks and a tab, yet "Gott ist treu" is already kept, while a longer verse is not.
TEST(KeptVerses, TextVerseKeptOnceAndBadFilesLeftAlone) {
    const QByteArray file = "Erster\r\n  Gott   ist\ttreu \r\n";
    EXPECT_EQ(kept::appendLine(file, QStringLiteral("Gott ist treu")).outcome,
              kept::Outcome::AlreadyKept);
    EXPECT_EQ(kept::appendLine(file, QStringLiteral("Gott ist treuer")).outcome,
              kept::Outcome::Added);
    EXPECT_EQ(kept::appendLine(file, QStringLiteral("  \t ")).outcome, kept::Outcome::Empty);
    // The length 6 is given because the literal holds zero bytes, where a plain C string would
    // end; such a file is NotValid.
    EXPECT_EQ(kept::appendLine(QByteArray("PK\x03\x04\0\0", 6), QStringLiteral("V")).outcome,
              kept::Outcome::NotValid);
}

// A new collection holds the entry alone, with no "%" line before it. The second entry gets a "%"
// line of its own and LF line ends, and "Ü" goes in as UTF-8. Line breaks count as blanks in the
// duplicate check, so "Zweiter  mit\tÜ" matches "Zweiter\nmit Ü".
TEST(KeptVerses, FortuneEntryReadBackAsTheSameEntry) {
    const QString saying = QStringLiteral("Erster Spruch\n\t\t-- Sprichwort");
    kept::Kept k = kept::appendFortuneEntry("", saying);
    ASSERT_EQ(k.outcome, kept::Outcome::Added);
    EXPECT_EQ(fortuneEntries(k.bytes), QStringList{saying});
    k = kept::appendFortuneEntry(k.bytes, QStringLiteral("Zweiter\nmit Ü"));
    ASSERT_EQ(k.outcome, kept::Outcome::Added);
    EXPECT_EQ(str(k.bytes), "Erster Spruch\n\t\t-- Sprichwort\n%\nZweiter\nmit \xc3\x9c\n");
    EXPECT_EQ(kept::appendFortuneEntry(k.bytes, QStringLiteral("Zweiter  mit\tÜ")).outcome,
              kept::Outcome::AlreadyKept);
    // A collection of CR LF lines without a final separator or line end.
    k = kept::appendFortuneEntry("Eins\r\nzwei\r\n%\r\nDrei", QStringLiteral("Vier\nfünf"));
    ASSERT_EQ(k.outcome, kept::Outcome::Added);
    EXPECT_EQ(fortuneEntries(k.bytes),
              (QStringList{"Eins\nzwei", "Drei", QStringLiteral("Vier\nfünf")}));
    // Once every CR LF is gone no LF is left, so the new separator and entry took the collection's
    // CR LF. replace changes k.bytes itself, which is why this check comes last.
    EXPECT_FALSE(k.bytes.replace("\r\n", "").contains('\n'));
}

// keptParagraph makes any block a <p> and carries over its align or style. It keeps inline tags
// with their color and class, drops the onclick, the javascript: href and the script element with
// its content, turns a line break into a space, and leaves escaped text escaped.
TEST(KeptVerses, HtmlParagraphKeepsItsInlineMarkup) {
    struct Case {
        const char* verse;
        const char* paragraph;
    };
    const Case cases[] = {
        {"<p align=\"center\"><b>Gott</b> ist <font color=\"red\">Liebe</font> &amp; mehr</p>",
         "<p align=\"center\"><b>Gott</b> ist <font color=\"red\">Liebe</font> &amp; mehr</p>"},
        {"<div><i onclick=\"x()\">Div</i> text<script>x()</script></div>",
         "<p><i>Div</i> text</p>"},
        {"<h2 style=\"color:blue\">Titel <a href=\"javascript:x()\">los</a></h2>",
         "<p style=\"color:blue\">Titel <a>los</a></p>"},
        {"<li>Eins\n<span class=\"k\">zwei</span></li>",
         "<p>Eins <span class=\"k\">zwei</span></p>"},
        {"Nur Text &lt;b&gt;", "<p>Nur Text &lt;b&gt;</p>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(html::keptParagraph(QString::fromUtf8(c.verse)).toStdString(), c.paragraph)
            << c.verse;
}

TEST(KeptVerses, HtmlVerseGoesBeforeTheBodysEnd) {
    // A new file: a whole document in UTF-8 that says so; read back, the verse.
    kept::Kept k = html::appendVerse("", QStringLiteral("<p><b>Grüße</b> dich</p>"));
    ASSERT_EQ(k.outcome, kept::Outcome::Added);
    EXPECT_TRUE(k.bytes.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(k.bytes.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(k.bytes.contains("<p><b>Gr\xc3\xbc\xc3\x9f"
                                 "e</b> dich</p>\n</body>\n</html>"));
    EXPECT_EQ(html::detectEncoding(k.bytes, true), html::FileEncoding::Utf8);
    // The second verse also goes before </body>, so both come back in order. A <div> whose text
    // differs only in blanks and line breaks counts as already kept.
    k = html::appendVerse(k.bytes, QStringLiteral("<p>Zweiter</p>"));
    ASSERT_EQ(k.outcome, kept::Outcome::Added);
    EXPECT_EQ(htmlTexts(k.bytes), (QStringList{QStringLiteral("Grüße dich"), "Zweiter"}));
    EXPECT_EQ(html::appendVerse(k.bytes, QStringLiteral("<div> Grüße\n dich </div>")).outcome,
              kept::Outcome::AlreadyKept);

    // A user's Windows-1252 file with CR LF and its body's end on the last line: the
    // verse on a line of its own, its umlauts as references.
    const QByteArray own = "<html><body>\r\n<p>M\xfc"
                           "de</p></body></html>\r\n";
    // The verse goes on a line of its own, with the file's CR LF, just before the </body> that
    // shared the last line. ü and ß become numeric references, while the file's own bytes, its
    // \xfc included, stay as they were.
    k = html::appendVerse(own, QStringLiteral("<p>Grüße</p>"));
    ASSERT_EQ(k.outcome, kept::Outcome::Added);
    EXPECT_EQ(str(k.bytes), "<html><body>\r\n<p>M\xfc"
                            "de</p>\r\n<p>Gr&#252;&#223;e</p>\r\n</body></html>\r\n");
    EXPECT_EQ(htmlTexts(k.bytes), (QStringList{QStringLiteral("Müde"), QStringLiteral("Grüße")}));
    // Without </body>: before </html>, or at the end.
    EXPECT_EQ(str(html::appendVerse("<html><p>A</p>", QStringLiteral("<p>B</p>")).bytes),
              "<html><p>A</p>\n<p>B</p>\n");

    // A UTF-16 file stays UTF-16, its mark first.
    QByteArray wide("\xff\xfe", 2);
    // Builds UTF-16 in little-endian order after the FF FE mark: each character's low byte, then
    // its high byte.
    for (const QChar c : QStringLiteral("<html><body><p>Alt</p></body></html>")) {
        wide += char(c.unicode() & 0xff);
        wide += char(c.unicode() >> 8);
    }
    k = html::appendVerse(wide, QStringLiteral("<p>Grüße</p>"));
    ASSERT_EQ(k.outcome, kept::Outcome::Added);
    // The mark followed by '<' and 'h', each with a zero high byte, shows the file was written
    // back in the same form.
    EXPECT_TRUE(k.bytes.startsWith(QByteArray("\xff\xfe<\0h\0", 6)));
    EXPECT_EQ(htmlTexts(k.bytes), (QStringList{"Alt", QStringLiteral("Grüße")}));

    // Text without HTML in it is NotValid, and a paragraph holding only a blank is Empty.
    EXPECT_EQ(html::appendVerse("Nur Text", QStringLiteral("<p>B</p>")).outcome,
              kept::Outcome::NotValid);
    EXPECT_EQ(html::appendVerse(own, QStringLiteral("<p> </p>")).outcome, kept::Outcome::Empty);
}
