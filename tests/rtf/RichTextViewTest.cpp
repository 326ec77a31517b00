#include "platform/RichTextView.h"
#include "RtfTestSupport.h"

#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <vector>

namespace {

class RichTextViewTest : public rtftest::AppTest {
  protected:
    RichTextView view;
};

QString crlf(const char* s) {
    return QString::fromUtf8(s);
}

TEST_F(RichTextViewTest, TextReportsParagraphEndsAsCrLf) {
    struct Case {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {R"({\rtf1 a\par b\par})", u"a\r\nb\r\n"},
        {R"({\rtf1 a\par b})", u"a\r\nb"},
        {R"({\rtf1 a\line b\par})", u"a\vb\r\n"},
        {R"({\rtf1 })", u""},
    };
    for (const Case& c : cases) {
        view.setTextRtf(QString::fromLatin1(c.rtf));
        EXPECT_EQ(view.text(), QString::fromUtf16(c.text)) << c.rtf;
    }
}

TEST_F(RichTextViewTest, TextPutSplitsAtAnyLineEnd) {
    view.setText(QStringLiteral("a\r\nb\rc\nd\ve"));
    EXPECT_EQ(view.document()->blockCount(), 4);
    EXPECT_EQ(view.text(), QStringLiteral("a\r\nb\r\nc\r\nd\ve"));
    EXPECT_EQ(view.document()->lastBlock().text(), QStringLiteral("d\u2028e"));
}

TEST_F(RichTextViewTest, TextPutUsesTheViewFont) {
    view.setFontName(QStringLiteral("Arial"));
    ASSERT_TRUE(view.setFontSize(20));
    view.setText(QStringLiteral("x"));
    EXPECT_TRUE(view.textRtf().contains(QStringLiteral("Arial;")));
    EXPECT_TRUE(view.textRtf().contains(QStringLiteral("\\fs40 x")));
}

TEST_F(RichTextViewTest, TextRtfPut) {
    view.setText(QStringLiteral("old"));
    view.setTextRtf(QString());
    EXPECT_EQ(view.text(), QString());
    view.setTextRtf(QStringLiteral("kein RTF"));
    EXPECT_EQ(view.text(), QStringLiteral("kein RTF"));
    // Characters beyond a byte are taken for what they are.
    view.setTextRtf(QStringLiteral("{\\rtf1 \u0434\\'e4}"));
    EXPECT_EQ(view.text(), QStringLiteral("\u0434\u00e4"));
}

// Plain-text positions of "ab", CR LF, "cd", CR LF, "" and what they select.
TEST_F(RichTextViewTest, SelectionInPlainTextPositions) {
    view.setTextRtf(QStringLiteral("{\\rtf1 ab\\par cd\\par}"));
    struct Case {
        qint64 start, length;
        const char* selText;
        qint64 selStart, selLength; // as read back
    } cases[] = {
        {0, 2, "ab", 0, 2},
        {0, 4, "ab\r\n", 0, 4},
        {0, 3, "ab", 0, 2}, // ends between CR and LF: at the paragraph end
        {4, 2, "cd", 4, 2},
        {3, 3, "\r\nc", 2, 3}, // starts between CR and LF: at the paragraph end
        {2, 100, "\r\ncd\r\n", 2, 6},
        {100, 5, "", 8, 0},
        {-3, 2, "ab", 0, 2},
        {5, -3, "\r\nc", 2, 3},
        {0, 8, "ab\r\ncd\r\n", 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
        view.setSelStart(c.start);
        EXPECT_EQ(view.selLength(), 0);
        view.setSelLength(c.length);
        EXPECT_EQ(view.selText(), crlf(c.selText));
        EXPECT_EQ(view.selStart(), c.selStart);
        EXPECT_EQ(view.selLength(), c.selLength);
    }
}

TEST_F(RichTextViewTest, SelectionRtf) {
    view.setTextRtf(QStringLiteral("{\\rtf1 ab\\par {\\b cd}\\par ef}"));
    view.setSelStart(4);
    view.setSelLength(4);
    const QString part = view.selRtf();
    EXPECT_TRUE(part.startsWith(QStringLiteral("{\\rtf1\\ansi")));
    EXPECT_TRUE(part.contains(QStringLiteral("\\b cd\\par")));
    EXPECT_FALSE(part.contains(QStringLiteral("ab")));

    view.setSelRtf(QString());
    EXPECT_EQ(view.text(), QStringLiteral("ab\r\nef"));

    view.setSelStart(2);
    view.setSelRtf(part);
    EXPECT_EQ(view.text(), QStringLiteral("abcd\r\n\r\nef"));
}

// The split of a verse file: the loop over selections and the paragraph members give
// the same entries, and removing leading paragraphs leaves the same rest.
TEST_F(RichTextViewTest, ParagraphSplitEqualsSelectionLoop) {
    for (const char* name : {"lo-verse.rtf", "lo-styled.rtf", "wordpad.rtf", "wordpad-cp1251.rtf",
                             "broken-truncated.rtf"}) {
        SCOPED_TRACE(name);
        const QString rtf = QString::fromLatin1(rtftest::fixture(name));

        view.setTextRtf(rtf);
        QStringList loopTexts, loopRtfs;
        QStringList restAfter; // the view's RTF after each step
        const qsizetype n = view.textRtf().count(QStringLiteral("\\par"));
        for (qsizetype i = 0; i < n; ++i) {
            const QString text = view.text();
            const qsizetype cr = text.indexOf(u'\r');
            view.setSelStart(0);
            view.setSelLength(cr < 0 ? text.size() : cr + 2);
            if (!view.selText().isEmpty()) {
                loopTexts << view.selText();
                loopRtfs << view.selRtf();
            }
            view.setSelRtf(QString());
            restAfter << view.textRtf();
        }

        RichTextView split;
        split.setTextRtf(rtf);
        QStringList texts, rtfs;
        for (qsizetype i = 0; i < split.paragraphCount(); ++i) {
            if (split.paragraphText(i).isEmpty()) continue;
            texts << split.paragraphText(i);
            rtfs << split.paragraphRtf(i);
        }
        EXPECT_EQ(texts, loopTexts);
        EXPECT_EQ(rtfs, loopRtfs);

        for (qsizetype k = 1; k <= n; k += 2) {
            RichTextView rest;
            rest.setTextRtf(rtf);
            rest.removeLeadingParagraphs(k);
            EXPECT_EQ(rest.textRtf(), restAfter[k - 1]) << "k=" << k;
        }
    }
}

// The split as the program reads a file: the entries handed over are the paragraphs'
// RTF documents as they were, and the view is left as removing them leaves it, whether
// the view gives its document away (all paragraphs taken, a last one with text or an
// empty one with its own formats) or writes the entries out (some left in the view).
TEST_F(RichTextViewTest, HandedOverParagraphsEqualTheRemovedOnes) {
    QStringList files;
    for (const char* name : {"lo-verse.rtf", "lo-styled.rtf", "wordpad.rtf", "wordpad-cp1251.rtf",
                             "broken-truncated.rtf", "corpus/tabelle-verschachtelt-zeilen.rtf",
                             "corpus/listen-ohne-listtext.rtf"})
        files << QString::fromLatin1(rtftest::fixture(name));
    files << QStringLiteral(R"({\rtf1 {\b eins}\par\pard\qc zwei})")
          << QStringLiteral(R"({\rtf1 eins\par\pard\qr\li300{\fs40\cf1 \par}})")
          << QStringLiteral(R"({\rtf1 nur eins})");
    for (const QString& rtf : files) {
        SCOPED_TRACE(rtf.left(60).toStdString());
        RichTextView probe;
        probe.setTextRtf(rtf);
        const qsizetype blocks = probe.paragraphCount();
        const bool lastEmpty = probe.paragraphText(blocks - 1).isEmpty();
        for (const qsizetype k : {blocks - (lastEmpty ? 1 : 0), qsizetype(1)}) {
            SCOPED_TRACE(k);
            RichTextView old;
            old.setTextRtf(rtf);
            QStringList removed;
            for (qsizetype i = 0; i < k; ++i)
                removed << old.paragraphRtf(i);
            old.removeLeadingParagraphs(k);

            RichTextView now;
            now.setTextRtf(rtf);
            const std::shared_ptr<ParagraphEntries> entries = now.paragraphEntries();
            now.removeLeadingParagraphs(k, *entries);
            QStringList handed;
            for (qsizetype i = 0; i < k; ++i)
                handed << entries->entry(i);
            EXPECT_EQ(handed, removed);
            EXPECT_EQ(now.textRtf(), old.textRtf());
            EXPECT_EQ(now.text(), old.text());
            EXPECT_EQ(now.paragraphCount(), old.paragraphCount());
            now.show();
            old.show();
            EXPECT_EQ(now.textRtf(), old.textRtf());
        }
    }
}

// The count that sets the split's rounds, without the document's RTF.
TEST_F(RichTextViewTest, ParCountEqualsTheCountInTheRtf) {
    for (const char* name : {"lo-verse.rtf", "lo-styled.rtf", "wordpad.rtf", "broken-words.rtf",
                             "fuzz-font-names.rtf"}) {
        SCOPED_TRACE(name);
        view.setTextRtf(QString::fromLatin1(rtftest::fixture(name)));
        EXPECT_EQ(view.textRtfParCount(), view.textRtf().count(QStringLiteral("\\par")));
    }
}

// A verse is a paragraph, in a table too: a row is one entry with its cells ended by
// tabs, a cell's own paragraphs and each nested row are entries of their own, and a
// list paragraph keeps its label. Each entry is an RTF document of just that paragraph.
TEST_F(RichTextViewTest, TablesAndListsSplitIntoOneEntryPerParagraph) {
    const struct {
        const char* file;
        std::vector<const char16_t*> entries;
    } cases[] = {
        {"corpus/tabelle-verschachtelt-zeilen.rtf",
         {u"Vor der Tabelle.", u"Links au\u00dfen\tRechts oben", u"Innen eins\tInnen zwei\t",
          u"Innen drei\tInnen vier\t", u"Rechts unten\t", u"Zweite Zeile\tEnde\t",
          u"Nach der Tabelle."}},
        {"corpus/listen-ohne-listtext.rtf",
         {u"Nummern:", u"1.\tErster Vers", u"a)\tTeil a", u"b)\tTeil b", u"i.\tTeil b i",
          u"ii.\tTeil b ii", u"1.b.ii.1\tGanz tief", u"2.\tZweiter Vers", u"Punkte:",
          u"\u2022\tPunkt", u"\u25e6\tKreis", u"\u25aa\tQuadrat", u"Buchstaben:", u"(C)\tDrei",
          u"(D)\tVier", u"Ende."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        view.setTextRtf(QString::fromLatin1(rtftest::fixture(QString::fromLatin1(c.file))));
        QStringList entries;
        for (qsizetype i = 0; i < view.paragraphCount(); ++i) {
            const QString text = view.paragraphText(i);
            if (text.isEmpty() || text == u"\r\n"_qs) continue;
            entries << QString(text).remove(u"\r\n"_qs);
            RichTextView one;
            one.setTextRtf(view.paragraphRtf(i));
            EXPECT_EQ(one.text(), text);
        }
        QStringList expected;
        for (const char16_t* e : c.entries)
            expected << QString::fromUtf16(e);
        EXPECT_EQ(entries, expected);
    }
}

TEST_F(RichTextViewTest, Files) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString rtfPath = dir.filePath(QStringLiteral("a.rtf"));
    const QString txtPath = dir.filePath(QStringLiteral("a.txt"));

    view.setTextRtf(QStringLiteral("{\\rtf1 \\'e4\\u8364?\\u1076?\\par b}"));
    ASSERT_TRUE(view.saveFile(txtPath, RichTextView::PlainText));
    QFile txt(txtPath);
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_EQ(txt.readAll(), QByteArray("\xe4\x80?\r\nb"));

    ASSERT_TRUE(view.saveFile(rtfPath));
    RichTextView other;
    ASSERT_TRUE(other.loadFile(rtfPath));
    EXPECT_EQ(other.textRtf(), view.textRtf());

    ASSERT_TRUE(other.loadFile(txtPath, RichTextView::PlainText));
    EXPECT_EQ(other.text(), QStringLiteral("\u00e4\u20ac?\r\nb"));

    ASSERT_TRUE(other.loadFile(QStringLiteral(TAVELIN_TEST_DATA "/rtf/not-rtf.rtf")));
    EXPECT_EQ(other.text(), QStringLiteral("Dies ist keine RTF-Datei.\r\nZweite Zeile \u00e4\r\n"));

    EXPECT_FALSE(other.loadFile(dir.filePath(QStringLiteral("missing.rtf"))));
    EXPECT_FALSE(view.saveFile(dir.filePath(QStringLiteral("no/such/dir.rtf"))));
}

TEST_F(RichTextViewTest, FontSizeLimits) {
    view.setText(QStringLiteral("x"));
    ASSERT_TRUE(view.setFontSize(10));
    for (double refused : {0.0, 0.99, -5.0, 1638.5, 1e9, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(view.setFontSize(refused)) << refused;
        EXPECT_EQ(view.fontSize(), 10);
    }
    for (double accepted : {RichTextView::MinFontSize, 11.5, RichTextView::MaxFontSize}) {
        EXPECT_TRUE(view.setFontSize(accepted)) << accepted;
        EXPECT_EQ(view.fontSize(), accepted);
    }
    // A new size applies to text already there.
    view.setTextRtf(QStringLiteral("{\\rtf1\\fs40 a\\par\\fs20 b}"));
    ASSERT_TRUE(view.setFontSize(9));
    // Each paragraph states its size, and both state the new one.
    EXPECT_EQ(view.textRtf().count(QStringLiteral("\\fs18")), 2);
    EXPECT_EQ(view.textRtf().count(QStringLiteral("\\fs")), 2);
    view.setFontName(QStringLiteral("Courier"));
    EXPECT_EQ(view.fontName(), QStringLiteral("Courier"));
    EXPECT_TRUE(view.textRtf().contains(QStringLiteral("Courier;")));
}

// No document the view shows keeps an undo history: neither its first one nor one it
// read, whether it read it while shown or while hidden (then it is handed over when the
// view is shown), nor after the edits that cut a verse file apart.
TEST_F(RichTextViewTest, UndoIsOff) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.rtf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 a\\par b\\par c}");
    file.close();

    struct Case {
        const char* name;
        void (*fill)(RichTextView&, const QString& path);
    } cases[] = {
        {"new", [](RichTextView&, const QString&) {}},
        {"setText", [](RichTextView& v, const QString&) { v.setText(QStringLiteral("a\nb")); }},
        {"setTextRtf", [](RichTextView& v,
                          const QString&) { v.setTextRtf(QStringLiteral("{\\rtf1 a\\par b}")); }},
        {"loadFile", [](RichTextView& v, const QString& p) { ASSERT_TRUE(v.loadFile(p)); }},
    };
    for (const Case& c : cases) {
        for (const bool shownFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (shownFirst ? ", shown" : ", hidden"));
            RichTextView v;
            if (shownFirst) v.show();
            c.fill(v, path);
            v.removeLeadingParagraphs(1);
            v.show(); // a document read while hidden is handed over now
            const QTextDocument* shown = v.document();
            EXPECT_FALSE(shown->isUndoRedoEnabled());
            v.setSelStart(0);
            v.setSelLength(1);
            v.setSelRtf(QStringLiteral("{\\rtf1 x}"));
            v.setFontSize(15);
            EXPECT_EQ(v.document(), shown);
            EXPECT_EQ(shown->availableUndoSteps(), 0);
            EXPECT_FALSE(v.document()->isUndoAvailable());
        }
    }
}

} // namespace
