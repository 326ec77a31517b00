// Real RTF files, made by LibreOffice or written as WordPad, Word and TextEdit write
// them, each beside LibreOffice's plain-text export of it. Each file is read whole and
// its text must be LibreOffice's.
#include "RtfTestSupport.h"
#include "rtf/RtfReader.h"

#include <QDir>
#include <QRegularExpression>

namespace {

QString corpusDir() {
    return QStringLiteral(TAVELIN_TEST_DATA "/rtf/corpus");
}

QString readPinned(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1); // the export's byte order mark
    return text;
}

// What only the layout of the two texts tells apart, stripped from both sides:
// - line ends: the export writes CR LF on some systems; every line end becomes LF;
// - white space at the ends of lines and blank lines: a table cell ends with a tab in
//   our text and with a line end in the export, which leaves empty pieces on our side;
// - list labels: the export indents a list paragraph by four spaces per level and puts
//   one space after its label; our paragraph keeps the label and the tab of the file. An
//   indented exported line is therefore split after its label, as our tab splits ours;
// - table cells: the export puts each cell on a line of its own; our cells end in a tab,
//   so a tab on our side ends a line.
QStringList exportedLines(const QString& text) {
    QStringList out;
    for (QString line : QString(text).replace(u"\r\n"_qs, u"\n"_qs).split(u'\n')) {
        static const QRegularExpression listLine(QStringLiteral("^ {4,}(\\S+) (.*)$"));
        if (const auto m = listLine.match(line); m.hasMatch()) {
            out << m.captured(1) << m.captured(2).trimmed();
            continue;
        }
        line = line.trimmed();
        if (!line.isEmpty()) out << line;
    }
    return out;
}

QStringList ourLines(const QTextDocument& doc) {
    QStringList out;
    for (const QString& paragraph : rtftest::paragraphs(doc)) {
        for (QString piece : QString(paragraph).replace(QChar(0x2028), u'\n').split(u'\t')) {
            for (const QString& line : piece.split(u'\n')) {
                if (!line.trimmed().isEmpty()) out << line.trimmed();
            }
        }
    }
    return out;
}

// Where we read a file differently from LibreOffice, and why; each entry replaces one
// line (counted after the normalizing above, from 0) of the export by ours.
struct KnownDifference {
    const char* file;
    int line;
    const char16_t* exported;
    const char16_t* ours;
};

const KnownDifference knownDifferences[] = {
    // LibreOffice keeps text in the Symbol font as the font's glyph numbers (U+F0xx);
    // we read the glyphs as the characters they show.
    {"word-fussnoten-tabelle.rtf", 5,
     u"Formel: \uf061\uf020\uf02b\uf020\uf062\uf020\uf0b3\uf020\uf070",
     u"Formel: \u03b1 + \u03b2 \u2265 \u03c0"},
    // LibreOffice shows every \pn bullet as "•" and counts \pnlcltr in digits; we show
    // the Wingdings glyphs the file names and the letters it asks for.
    {"word95-pn.rtf", 3, u"\u2022", u"\u25aa"},
    {"word95-pn.rtf", 5, u"\u2022", u"\u27a2"},
    {"word95-pn.rtf", 7, u"1.", u"a."},
    {"word95-pn.rtf", 9, u"2.", u"b."},
    // LibreOffice works out date and page fields anew (today's date, page 0 in a text
    // without pages); a verse shows the result the file holds.
    {"felder.rtf", 0, u"Datum: 13.12.2026.", u"Datum: 01.02.2003."},
    {"felder.rtf", 1, u"Seite 0 des Verses.", u"Seite 7 des Verses."},
    // LibreOffice's plain-text export keeps hidden text (\v), which neither it nor Word
    // shows on the page; we do not show it either.
    {"verborgen.rtf", 0, u"Sichtbar versteckt weiter.", u"Sichtbar weiter."},
    {"verborgen.rtf", 1, u"ABC", u"AC"},
    {"verborgen.rtf", 5, u"Verborgen mit plain danach.", u"danach."},
    {"verborgen.rtf", 6, u"\u00e4\u20acEnde.", u"Ende."},
};

class RtfCorpus : public rtftest::AppTest {};

TEST_F(RtfCorpus, ReadsAsLibreOfficeExportsIt) {
    const QStringList files =
        QDir(corpusDir()).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 10);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile f(corpusDir() + u'/' + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QTextDocument doc;
        EXPECT_EQ(rtf::read(f.readAll(), &doc), rtf::ReadStatus::Ok);

        QString txt = file;
        txt.replace(QStringLiteral(".rtf"), QStringLiteral(".txt"));
        QStringList expected = exportedLines(readPinned(corpusDir() + u'/' + txt));
        for (const KnownDifference& k : knownDifferences) {
            if (file != QLatin1String(k.file)) continue;
            ASSERT_LT(k.line, expected.size());
            ASSERT_EQ(expected[k.line], QString::fromUtf16(k.exported));
            expected[k.line] = QString::fromUtf16(k.ours);
        }
        EXPECT_EQ(ourLines(doc).join(u'\n'), expected.join(u'\n'));
    }
}

} // namespace
