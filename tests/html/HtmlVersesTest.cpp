// HTML verse files read as a browser shows them: whole files, the encodings, the byte
// ranges and the verse read back from one, whole verse lines, cancelling, and files
// written by other programs (tests/data/html/real/, each beside the verses a browser
// shows there).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "text/html/HtmlVerses.h"

using namespace html;

namespace {

// HTML of each verse, in the order the read gives them.
QStringList htmlOf(const HtmlVerseRead& read) {
    QStringList out;
    for (const HtmlVerse& v : read.verses)
        out.append(v.html);
    return out;
}
// Visible text of each verse, in the same order as htmlOf.
QStringList textOf(const HtmlVerseRead& read) {
    QStringList out;
    for (const HtmlVerse& v : read.verses)
        out.append(v.text);
    return out;
}

// One file case: the raw file bytes, the HTML expected for each verse and the text expected for
// each verse.
struct FileCase {
    const char* name;
    const char* file;
    QStringList html;
    QStringList text; // empty: the same as the verses' HTML
};
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlFile : public testing::TestWithParam<FileCase> {};

TEST_P(HtmlFile, GivesTheVersesABrowserShows) {
    // Besides the verse list, each case checks that every verse's byte range lies inside the file.
    const FileCase& c = GetParam();
    const QByteArray bytes(c.file);
    const HtmlVerseRead read = readHtmlVerses(bytes);
    EXPECT_FALSE(read.cancelled);
    EXPECT_EQ(htmlOf(read), c.html);
    EXPECT_EQ(textOf(read), c.text.isEmpty() ? c.html : c.text);
    // Each verse's bytes in the file give that verse again.
    const FileEncoding encoding = detectEncoding(bytes, true);
    for (const HtmlVerse& v : read.verses) {
        ASSERT_LE(0, v.span.start);
        ASSERT_LE(v.span.start, v.span.end);
        ASSERT_LE(v.span.end, bytes.size());
        // Reading only that verse's bytes, with the encoding detected for the whole file, must
        // give a verse with the same text.
        const auto again = verseAt(
            QByteArrayView(bytes).sliced(v.span.start, v.span.end - v.span.start), encoding);
        ASSERT_TRUE(again) << v.text.toStdString();
        EXPECT_EQ(again->text, v.text);
    }
}

// Each paragraph, br line, list item, cell, definition, blockquote or run of text between blocks
// is one verse. Attributes are quoted. li and td become div, keeping style and align but dropping
// other attributes such as value. References other than &amp;, &lt; and &gt; are decoded, and an
// unknown one is escaped as written. Line ends inside text become blanks except inside pre. Blocks
// with no visible text, and stray closing tags, give no verse.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlFile,
    testing::Values(
        FileCase{"Paragraphs",
                 "<html><head></head>\n<body>\n<p>Erster Vers</p>\n<p>Zweiter Vers</p>\n</body>\n"
                 "</html>",
                 {"<p>Erster Vers</p>", "<p>Zweiter Vers</p>"},
                 {"Erster Vers", "Zweiter Vers"}},
        FileCase{"ClosingTagsOnOneLine",
                 "<html><head></head>\n<body>\n<p>Erster Vers</p>\n<p>Zweiter Vers</p>\n"
                 "</body></html>",
                 {"<p>Erster Vers</p>", "<p>Zweiter Vers</p>"},
                 {"Erster Vers", "Zweiter Vers"}},
        FileCase{"EveryBrEndsAVerse",
                 "<body>\nErster Vers<br>\nZweiter <b>Vers</b><BR/>\nDritter<br style=\"x\">"
                 "Vierter</br>F\xC3\xBC"
                 "nfter<br />\n</body>",
                 {"Erster Vers", "Zweiter <b>Vers</b>", "Dritter", "Vierter", "Fünfter"},
                 {"Erster Vers", "Zweiter Vers", "Dritter", "Vierter", "Fünfter"}},
        FileCase{
            "LineEndsInsideTextAreBlanks",
            "<p class=\"western\">Denn also hat Gott die Welt geliebt, da\xC3\x9F er seinen\r\n"
            "eingebornen <i>Sohn</i>\r\ngab.</p>",
            {"<p class=\"western\">Denn also hat Gott die Welt geliebt, daß er seinen "
             "eingebornen <i>Sohn</i> gab.</p>"},
            {"Denn also hat Gott die Welt geliebt, daß er seinen eingebornen Sohn gab."}},
        FileCase{"WholeDocumentOnOneLine",
                 "<html><head><title>t</title></head><body><p>Eins</p><p>Zwei</p></body></html>",
                 {"<p>Eins</p>", "<p>Zwei</p>"},
                 {"Eins", "Zwei"}},
        FileCase{"NoBodyFragmentOfParagraphs",
                 "<p>Eins\n<p>Zwei",
                 {"<p>Eins</p>", "<p>Zwei</p>"},
                 {"Eins", "Zwei"}},
        FileCase{"EqualVersesStay",
                 "<p>Gleich</p><p>Gleich</p>",
                 {"<p>Gleich</p>", "<p>Gleich</p>"},
                 {"Gleich", "Gleich"}},
        FileCase{"NoTextFromScriptStyleTemplateCommentsHead",
                 "<head><title>Titel</title><style>p{}</style></head><body>"
                 "<script>var a = \"<p>x</p>\";</script><!-- <p>Kommentar</p> -->"
                 "<template><p>t</p></template><noscript>n</noscript><p>Vers</p>",
                 {"<p>Vers</p>"},
                 {"Vers"}},
        FileCase{"BlocksWithoutVisibleTextAreNoVerses",
                 "<p><br/></p><p class=MsoNormal><o:p>&nbsp;</o:p></p><p>&nbsp;</p><div> </div>"
                 "<p><img src=\"a.png\"></p><p>Vers</p></div></ul>",
                 {"<p>Vers</p>"},
                 {"Vers"}},
        FileCase{"ListItemsCellsDefinitionsInDivs",
                 "<ul><li>Eins<li style=\"color:red\" value=\"3\">Zwei<ul><li>Drei</ul></ul>"
                 "<table><tr><td>A<td align=right>B</table><dl><dt>Wort<dd>Erkl\xC3\xA4rung</dl>",
                 {"<div>Eins</div>", "<div style=\"color:red\">Zwei</div>", "<div>Drei</div>",
                  "<div>A</div>", "<div align=\"right\">B</div>", "<dt>Wort</dt>",
                  "<dd>Erklärung</dd>"},
                 {"Eins", "Zwei", "Drei", "A", "B", "Wort", "Erklärung"}},
        FileCase{"DivTextBesideBlocksAndRules",
                 "<div>Vor<div>Innen</div>Nach</div>oben<hr>unten<blockquote>Zitat</blockquote>",
                 {"<div>Vor</div>", "<div>Innen</div>", "<div>Nach</div>", "oben", "unten",
                  "<blockquote>Zitat</blockquote>"},
                 {"Vor", "Innen", "Nach", "oben", "unten", "Zitat"}},
        FileCase{
            "InlineFormattingKeptEntitiesDecoded",
            "<P ALIGN=Center><FONT FACE='Arial' SIZE=+1 COLOR=#FF0000>a &amp; b &lt;c&gt;"
            " &quot;d&quot; &euro;</FONT> <a href=\"#anker\">Link</a> <img src=\"a.png\"> "
            "x<sup>2</sup></P>",
            {"<p align=\"Center\"><font face=\"Arial\" size=\"+1\" color=\"#FF0000\">a &amp; b "
             "&lt;c&gt; \"d\" €</font> <a href=\"#anker\">Link</a> <img src=\"a.png\"> "
             "x<sup>2</sup></p>"},
            {"a & b <c> \"d\" € Link x2"}},
        FileCase{"FontAroundParagraphsAndBrLinesInAParagraph",
                 "<font size=4><p>Eins</p></font><p><b>Zeile eins<br>Zeile zwei</b></p>",
                 {"<font size=\"4\"><p>Eins</p></font>", "<p><b>Zeile eins</b></p>",
                  "<p><b>Zeile zwei</b></p>"},
                 {"Eins", "Zeile eins", "Zeile zwei"}},
        FileCase{"UnknownEntityStandsAsWritten",
                 "<body>\n<P>&NBSP;</P><p>&nbsp;</p>Mein Vers<P>&nbsp;</P> bleibt</p>\n</body>",
                 {"<p>&amp;NBSP;</p>", "Mein Vers", "bleibt"},
                 {"&NBSP;", "Mein Vers", "bleibt"}},
        FileCase{"PreformattedKeepsItsLines",
                 "<pre>Zeile  eins\nZeile zwei</pre>",
                 {"<pre>Zeile  eins\nZeile zwei</pre>"},
                 {"Zeile  eins\nZeile zwei"}},
        FileCase{"CrAloneEndsLinesToo",
                 "<body>\r<p>Eins\rzwei</p>\r</body>",
                 {"<p>Eins zwei</p>"},
                 {"Eins zwei"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Detection order is: byte order mark first, then a meta charset outside comments (where
// ISO-8859-1 counts as Windows-1252), then bytes that are valid UTF-8. Anything else is
// Windows-1252.
TEST(HtmlEncoding, MarkThenMetaThenUtf8ThenWindows1252) {
    EXPECT_EQ(detectEncoding("\xEF\xBB\xBF<p>\xE4</p>", true), FileEncoding::Utf8);
    EXPECT_EQ(detectEncoding("\xFF\xFE<\0p\0", true), FileEncoding::Utf16LE);
    EXPECT_EQ(detectEncoding("\xFE\xFF\0<\0p", true), FileEncoding::Utf16BE);
    EXPECT_EQ(detectEncoding("<meta charset=\"windows-1252\"><p>\xC3\xA4</p>", true),
              FileEncoding::Windows1252);
    EXPECT_EQ(detectEncoding("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                             "charset=ISO-8859-1\">",
                             true),
              FileEncoding::Windows1252);
    // The meta tag wins over the content: \xE4 alone is not valid UTF-8, yet the file is still
    // UTF-8.
    EXPECT_EQ(detectEncoding("<meta charset=utf-8><p>\xE4</p>", true), FileEncoding::Utf8);
    // A meta tag inside a comment is ignored, so the invalid byte makes the file Windows-1252.
    EXPECT_EQ(detectEncoding("<!-- <meta charset=utf-8> --><p>\xE4</p>", true),
              FileEncoding::Windows1252);
    EXPECT_EQ(detectEncoding("<p>\xC3\xA4</p>", true), FileEncoding::Utf8);
    // \xE4 followed by \x80 is no valid UTF-8 sequence, so the file falls back to Windows-1252.
    EXPECT_EQ(detectEncoding("<p>\xE4\x80</p>", true), FileEncoding::Windows1252);
    // A head cut inside a character is still UTF-8.
    EXPECT_EQ(detectEncoding("<p>\xC3\xA4\xC3", false), FileEncoding::Utf8);
}

TEST(HtmlEncoding, SpansAreInTheFilesOwnBytes) {
    // Windows-1252 (a character is one byte, "€" is 0x80) and UTF-16 with its mark.
    const QByteArray cp1252("<p>Gr\xFC\xDF</p><p>\x80 5</p>");
    // The file has no mark and no meta tag, and its bytes are not valid UTF-8, so it is read as
    // Windows-1252.
    HtmlVerseRead read = readHtmlVerses(cp1252);
    ASSERT_EQ(read.verses.size(), 2u);
    EXPECT_EQ(read.verses[0].text, QStringLiteral("Grüß"));
    EXPECT_EQ(read.verses[1].text, QStringLiteral("€ 5"));
    // "<p>Gr\xFC\xDF</p>" is 3+4+4 = 11 bytes, so the second verse starts at 11. "<p>€ 5</p>" is
    // 10 bytes with € as one byte, so it ends at 21.
    EXPECT_EQ(read.verses[1].span.start, 11);
    EXPECT_EQ(read.verses[1].span.end, 21);

    const QString text = QStringLiteral("<p>Grüß</p><p>Vers 😀</p>");
    QByteArray utf16("\xFF\xFE", 2);
    // Builds UTF-16LE by hand: the two mark bytes followed by the string's UTF-16 units as stored,
    // two bytes each.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    read = readHtmlVerses(utf16);
    ASSERT_EQ(read.verses.size(), 2u);
    EXPECT_EQ(read.verses[1].text, QStringLiteral("Vers 😀"));
    // The first verse starts right after the 2-byte mark. It is 11 UTF-16 units, so the second
    // verse starts at 2 + 22 = 24.
    EXPECT_EQ(read.verses[0].span.start, 2);
    EXPECT_EQ(read.verses[1].span.start, 2 + 11 * 2);
    // The emoji is a surrogate pair, and the second verse runs exactly to the end of the file.
    EXPECT_EQ(read.verses[1].span.end, utf16.size());
    // A slice from the span start to the end of the file, with no mark, is read back as UTF-16LE
    // and gives the verse's HTML.
    const auto again =
        verseAt(QByteArrayView(utf16).sliced(read.verses[1].span.start), FileEncoding::Utf16LE);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->html, QStringLiteral("<p>Vers 😀</p>"));
}

// Invalid bytes in a file that declares UTF-8 do not end the verse: the text on both sides of them
// is kept.
TEST(HtmlEncoding, BrokenUtf8InAFileThatSaysUtf8IsReadAroundIt) {
    const HtmlVerseRead read = readHtmlVerses("<meta charset=utf-8><p>Gut \xFF\xC3 weiter</p>");
    ASSERT_EQ(read.verses.size(), 1u);
    EXPECT_TRUE(read.verses[0].text.startsWith(QStringLiteral("Gut ")));
    EXPECT_TRUE(read.verses[0].text.endsWith(QStringLiteral(" weiter")));
}

TEST(HtmlScan, SpansOfADeviceMatchTheWholeRead) {
    // Big enough to be read in several pieces, with paragraphs wrapped over lines, a
    // table and a long comment holding paragraphs.
    QByteArray file = "<html><head><meta charset=\"utf-8\"></head><body>\n";
    // Each paragraph wraps onto a second line and holds a two-byte UTF-8 character.
    for (int i = 0; i < 60000; ++i) {
        file += "<p class=\"western\">Vers " + QByteArray::number(i) +
                " mit \xC3\xA4 und einem\nUmbruch</p>\n";
        // Tables are added at i = 0, 5000, …, 55000, which is 12 tables. Their comment holds a
        // paragraph that must give no verse.
        if (i % 5000 == 0) file += "<table><tr><td>Zelle<td>Zwei</table><!-- <p>nie</p> -->\n";
    }
    file += "</body></html>\n";
    // More than 3 MiB, so that the device scan has to work across several pieces.
    ASSERT_GT(file.size(), 3 << 20);
    const HtmlVerseRead read = readHtmlVerses(file);
    // 60,000 paragraphs plus two cell verses per table: 60,000 + 12 × 2.
    ASSERT_EQ(read.verses.size(), 60000u + 12 * 2);
    QBuffer device(&file);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    std::vector<VerseSpan> spans;
    // The scan gets only the device and the encoding. Its spans must match the whole read one by
    // one.
    EXPECT_TRUE(scanHtmlVerseSpans(device, FileEncoding::Utf8, [&](const VerseSpan& s) {
        spans.push_back(s);
        return true;
    }));
    ASSERT_EQ(spans.size(), read.verses.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        ASSERT_EQ(spans[i].start, read.verses[i].span.start) << i;
        ASSERT_EQ(spans[i].end, read.verses[i].span.end) << i;
    }
    const HtmlVerse& last = read.verses.back();
    // The line break inside the paragraph is read as a blank.
    EXPECT_EQ(last.text, QStringLiteral("Vers 59999 mit ä und einem Umbruch"));
    // The bytes of the last span, read back on their own, give the same HTML as the whole read.
    const auto again =
        verseAt(QByteArrayView(file).sliced(last.span.start, last.span.end - last.span.start),
                FileEncoding::Utf8);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->html, last.html);
}

TEST(HtmlScan, StopsAndCancels) {
    QByteArray file;
    // 300,000 short paragraphs, enough for a scan to need several pieces.
    for (int i = 0; i < 300000; ++i)
        file += "<p>Vers " + QByteArray::number(i) + "</p>\n";
    QBuffer device(&file);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    int seen = 0;
    // The span callback returns false on the tenth span, so the scan stops there and reports
    // false.
    EXPECT_FALSE(scanHtmlVerseSpans(device, FileEncoding::Utf8,
                                    [&](const VerseSpan&) { return ++seen < 10; }));
    EXPECT_EQ(seen, 10);
    device.seek(0);
    int asked = 0;
    // The progress callback is given a positive byte count each time. It answers false on its
    // second call, which cancels the scan, and the scan then reports false.
    EXPECT_FALSE(scanHtmlVerseSpans(
        device, FileEncoding::Utf8, [](const VerseSpan&) { return true; },
        [&](qint64 bytes) {
            EXPECT_GT(bytes, 0);
            return ++asked < 2;
        }));
    EXPECT_EQ(asked, 2);

    // Asked with the verses found so far; the verses found until the cancel stay.
    qsizetype last = 0;
    // The read's callback is given the verse count so far, which never falls. It answers false as
    // soon as any verse has been found.
    const HtmlVerseRead read = readHtmlVerses(file, [&](qsizetype count) {
        EXPECT_GE(count, last);
        last = count;
        return count == 0;
    });
    EXPECT_TRUE(read.cancelled);
    EXPECT_GT(last, 0);
    // The cancelled read keeps exactly the verses counted at the last question.
    EXPECT_EQ(qsizetype(read.verses.size()), last);
}

TEST(HtmlBadInput, DeepNestingUnclosedTagsHugeLineAndGarbageReadWhatCanBeRead) {
    // 100,000 nested divisions, the verse at the bottom.
    QByteArray deep;
    // Nesting 100,000 divisions deep must still yield the text at the bottom as the last verse.
    for (int i = 0; i < 100000; ++i)
        deep += "<div>";
    deep += "Tief unten";
    HtmlVerseRead read = readHtmlVerses(deep);
    ASSERT_FALSE(read.verses.empty());
    EXPECT_EQ(read.verses.back().text, QStringLiteral("Tief unten"));

    // Unclosed formatting everywhere.
    QByteArray unclosed;
    // Every line opens a paragraph and three formatting tags that are never closed.
    for (int i = 0; i < 20000; ++i)
        unclosed += "<p><b class=c" + QByteArray::number(i) +
                    "><i><font size=" + QByteArray::number(i % 7) + ">Vers " +
                    QByteArray::number(i) + "\n";
    read = readHtmlVerses(unclosed);
    // Even though nothing is closed, each line still gives exactly one verse.
    ASSERT_EQ(read.verses.size(), 20000u);
    EXPECT_EQ(read.verses.back().text, QStringLiteral("Vers 19999"));

    // One 20 MB line without a tag: its text, whatever the pieces.
    const QByteArray line = "<p>" + QByteArray(20 << 20, 'x') + "</p>";
    // The 20 MiB line may come out as several verses, but together their text must hold all 20 MiB
    // of 'x'.
    read = readHtmlVerses(line);
    qsizetype chars = 0;
    for (const HtmlVerse& v : read.verses)
        chars += v.text.size();
    EXPECT_EQ(chars, 20 << 20);

    // Binary garbage.
    QByteArray garbage;
    // A linear congruential generator with a fixed seed gives 1 MiB of the same pseudo-random
    // bytes on every run.
    quint32 x = 12345;
    for (int i = 0; i < 1 << 20; ++i) {
        x = x * 1103515245 + 12345;
        garbage += char(x >> 24);
    }
    read = readHtmlVerses(garbage);
    // For garbage input, the only check is that the read ends without being cancelled.
    EXPECT_FALSE(read.cancelled);
}

TEST(WholeVerseLine, OneWholeVersePerLineOrNothing) {
    const auto whole = [](const char* line) { return wholeVerseLine(QString::fromUtf8(line)); };
    // A line gives a verse only when it holds exactly one whole verse. The HTML comes back as
    // written here because its attribute is already quoted.
    auto v = whole("<p><font size=\"4\"><b>Ps 1</b> Wohl dem</font></p>");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->html, QStringLiteral("<p><font size=\"4\"><b>Ps 1</b> Wohl dem</font></p>"));
    EXPECT_EQ(v->text, QStringLiteral("Ps 1 Wohl dem"));
    // A trailing br and CR are dropped, and the unquoted attribute comes back quoted.
    v = whole("<font size=3>Vers</font><br>\r");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->html, QStringLiteral("<font size=\"3\">Vers</font>"));
    EXPECT_TRUE(whole("<li>Eins</li>"));
    EXPECT_TRUE(whole("<p class=MsoNormal>Vers<o:p></o:p></p>"));

    // A line that opens blocks it never closes is not a whole verse.
    EXPECT_FALSE(whole("<p><font>Ps 23,1 Der HERR ist"));
    // pandoc and LibreOffice wrap a long paragraph: its first line opens a block that
    // a later line closes.
    EXPECT_FALSE(whole("<p>Der HERR ist mein Hirte, mir wird nichts mangeln. Er weidet"));
    EXPECT_FALSE(whole("  <P>Vers ohne Ende"));
    // The tail of a wrapped paragraph, closing blocks it never opened, is not a whole verse
    // either.
    EXPECT_FALSE(whole("mein Hirte.</font></p>"));
    EXPECT_FALSE(whole("mitten im Absatz"));
    // Two verses on one line, a block with no visible text, a broken tag, script-like text and an
    // empty line all give nothing.
    EXPECT_FALSE(whole("<p>Eins</p><p>Zwei</p>"));
    EXPECT_FALSE(whole("Eins<br>Zwei<br>"));
    EXPECT_FALSE(whole("<p><br/></p>"));
    EXPECT_FALSE(whole("<p class=\"western\""));
    EXPECT_FALSE(whole("var a = \"<p>x</p>\";"));
    EXPECT_FALSE(whole(""));
}

TEST(HtmlFixture, StandardVerseFileGivesEachParagraphLineAsItStands) {
    // The sample verse file in the data folder, read as bytes.
    QFile file(QStringLiteral(TAVELIN_DATA_DIR "/TIPP_DES_TAGES.HTM"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const HtmlVerseRead read = readHtmlVerses(bytes);
    QStringList lines;
    for (const QByteArray& line : bytes.split('\n'))
        if (line.startsWith("<p>")) lines.append(QString::fromUtf8(line.trimmed()));
    // The sample file has at least 31 such lines.
    EXPECT_GE(lines.size(), 31);
    // The whole read gives each paragraph line exactly as it stands, in file order.
    EXPECT_EQ(htmlOf(read), lines);
    for (const QString& line : lines) {
        // Given on its own, each of those lines is also a whole verse line with unchanged HTML.
        const auto v = wholeVerseLine(line);
        ASSERT_TRUE(v) << line.toStdString();
        EXPECT_EQ(v->html, line);
    }
}

// Files written by other programs, each beside the verses a browser shows in it.
TEST(HtmlRealFiles, ReadAsABrowserShowsThem) {
    // Folder of files written by other programs, listed by name so that failures appear in a fixed
    // order.
    const QDir dir(QStringLiteral(TAVELIN_SOURCE_DIR "/tests/data/html/real"));
    const QStringList files = dir.entryList(
        {QStringLiteral("*.htm"), QStringLiteral("*.html"), QStringLiteral("*.xhtml")}, QDir::Files,
        QDir::Name);
    // At least 20 such files must be present.
    ASSERT_GE(files.size(), 20);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The expected text sits in a file named after the part of the name before the first dot,
        // plus ".verses.txt", with one verse per line.
        QFile expected(dir.filePath(name.section(u'.', 0, 0) + QStringLiteral(".verses.txt")));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
        QStringList want = QString::fromUtf8(expected.readAll()).split(u'\n');
        // A closing newline leaves an empty last item, which is removed before comparing.
        if (!want.isEmpty() && want.last().isEmpty()) want.removeLast();
        EXPECT_EQ(textOf(readHtmlVerses(bytes)), want);
        // The same through a device, as the full list reads it.
        QBuffer device;
        device.setData(bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        QStringList streamed;
        // forEachHtmlVerse reads the device and hands each verse's text over as UTF-8 bytes. It
        // must give the same list as the whole read.
        EXPECT_TRUE(forEachHtmlVerse(device, [&](const HtmlVerseUtf8& v) {
            streamed.append(QString::fromUtf8(v.text));
            return true;
        }));
        EXPECT_EQ(streamed, want);
    }
}

} // namespace
