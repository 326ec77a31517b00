// The kept RTF document: each verse a paragraph of its own with its formatting, the
// fonts and colours in the document's tables, what was there before untouched; read
// back by our reader and by LibreOffice.
#include "rtf/RtfKeep.h"
#include "RtfTestSupport.h"
#include "rtf/RtfReader.h"
#include "text/Encoding.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <optional>

namespace {

class RtfKeep : public rtftest::AppTest {};

// Verses as the RTF window holds them: each a document of one paragraph.
const QByteArray Bold =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 Gott ist {\\b treu}\\par}";
const QByteArray ItalicRed =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\pard\\f0 {\\i Gr\\'fc\\'dfe} und {\\cf1 rot}\\par}";
const QByteArray Blue =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
    "{\\colortbl;\\red0\\green0\\blue255;}\\pard\\f1 {\\cf1 Blau} am Ende\\par}";

QByteArray keepAll(QByteArray document, const QList<QByteArray>& verses) {
    for (const QByteArray& verse : verses) {
        const rtf::KeptDocument kept = rtf::keepParagraph(document, verse);
        EXPECT_EQ(kept.outcome, rtf::KeepOutcome::Added) << verse.toStdString();
        document = kept.document;
    }
    return document;
}

QStringList texts(const QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (!b.text().isEmpty()) out << b.text();
    return out;
}

// The format of the last fragment that holds `text`.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& text) {
    std::optional<QTextCharFormat> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) found = it.fragment().charFormat();
    if (!found) ADD_FAILURE() << "no fragment with " << text.toStdString();
    return found.value_or(QTextCharFormat());
}

QString family(const QTextCharFormat& f) {
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

TEST_F(RtfKeep, NewDocumentHoldsEachVerseWithItsFormatting) {
    const QByteArray document = keepAll({}, {Bold, ItalicRed, Blue});
    QTextDocument doc;
    ASSERT_EQ(rtf::read(document, &doc), rtf::ReadStatus::Ok);
    EXPECT_EQ(texts(doc),
              (QStringList{"Gott ist treu", QStringLiteral("Grüße und rot"), "Blau am Ende"}));
    EXPECT_EQ(formatOf(doc, "treu").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(doc, "Gott").fontWeight(), QFont::Bold);
    EXPECT_EQ(family(formatOf(doc, "Gott")), "Arial");
    EXPECT_TRUE(formatOf(doc, QStringLiteral("Grüße")).fontItalic());
    EXPECT_EQ(family(formatOf(doc, QStringLiteral("Grüße"))), "Courier New");
    EXPECT_EQ(formatOf(doc, "rot").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(doc, "Blau").foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(family(formatOf(doc, "Blau")), "Arial");
    // One paragraph per line, so that a QuickTipp draw finds whole verses.
    int verseLines = 0;
    for (const QByteArray& line : document.split('\n')) {
        if (!line.contains("\\par}")) continue;
        ++verseLines;
        EXPECT_EQ(line.count("\\par}"), 1);
        EXPECT_TRUE(line.startsWith("\\uc1\\pard\\plain")) << line.toStdString();
    }
    EXPECT_EQ(verseLines, 3);
    // Arial is in the table once.
    EXPECT_EQ(document.count("Arial;"), 1);
}

TEST_F(RtfKeep, AWordProcessorsDocumentKeepsWhatItHad) {
    // Flat and grouped font entries, a nested panose group, a colour table without the
    // automatic entry's blank, a last paragraph without \par.
    const QByteArray own =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2{\\*\\panose 02020603050405020304}Times "
        "New "
        "Roman;}{\\f3\\fswiss Arial;}}\r\n{\\colortbl;\\red0\\green0\\blue255;}\r\n"
        "{\\*\\generator Writer;}\\pard\\plain\\f3\\fs24 Von Hand\\par\r\n\\pard Letzter ohne par}";
    const QByteArray document = keepAll(own, {Blue, ItalicRed});
    EXPECT_TRUE(document.startsWith(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2{\\*\\panose 02020603050405020304}Times "
        "New Roman;}{\\f3\\fswiss Arial;}"));
    EXPECT_TRUE(
        document.contains("{\\*\\generator Writer;}\\pard\\plain\\f3\\fs24 Von Hand\\par\r\n"
                          "\\pard Letzter ohne par"));
    // Arial and blue were there: used as they are; Courier New and red are new.
    EXPECT_EQ(document.count("Arial;"), 1);
    EXPECT_TRUE(document.contains("{\\f4\\fnil\\fcharset0 Courier New;}"));
    EXPECT_TRUE(document.contains("{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"));
    EXPECT_TRUE(document.contains("\\f3") && document.contains("\\cf1 Blau"));
    EXPECT_TRUE(document.contains("\\cf2 rot"));

    QTextDocument doc;
    ASSERT_EQ(rtf::read(document, &doc), rtf::ReadStatus::Ok);
    EXPECT_EQ(texts(doc), (QStringList{"Von Hand", "Letzter ohne par", "Blau am Ende",
                                       QStringLiteral("Grüße und rot")}));
    EXPECT_EQ(formatOf(doc, "Blau").foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatOf(doc, "rot").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(family(formatOf(doc, QStringLiteral("Grüße"))), "Courier New");
}

TEST_F(RtfKeep, TablesThatAreMissingAreMade) {
    const QByteArray document = keepAll("{\\rtf1\\ansi\\pard Alt\\par}", {ItalicRed});
    QTextDocument doc;
    ASSERT_EQ(rtf::read(document, &doc), rtf::ReadStatus::Ok);
    EXPECT_EQ(texts(doc), (QStringList{"Alt", QStringLiteral("Grüße und rot")}));
    EXPECT_EQ(formatOf(doc, "rot").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(family(formatOf(doc, "und")), "Courier New");
}

TEST_F(RtfKeep, OnceAndNothingDestroyed) {
    const QByteArray document = keepAll({}, {Bold});
    EXPECT_EQ(rtf::keepParagraph(document, "{\\rtf1 Gott   ist\\line treu\\par}").outcome,
              rtf::KeepOutcome::AlreadyKept);
    EXPECT_EQ(rtf::keepParagraph(document, "{\\rtf1 \\par}").outcome, rtf::KeepOutcome::Empty);
    // Files that are no whole RTF document stay as they are.
    for (const QByteArray& bad :
         {QByteArray("{\\rtf1\\ansi\\pard Von Hand\\par"), QByteArray("Kein RTF"),
          QByteArray("{\\rtf1 A}}"), QByteArray("{\\rtf1 A} und mehr"),
          QByteArray("{\\rtf1 {\\b A\\par}")})
        EXPECT_EQ(rtf::keepParagraph(bad, Bold).outcome, rtf::KeepOutcome::NotValid)
            << bad.toStdString();
    // Braces in text and in binary data are no groups.
    EXPECT_EQ(rtf::keepParagraph("{\\rtf1 A \\{ \\}\\par{\\*\\x\\bin3 }}}}}", Bold).outcome,
              rtf::KeepOutcome::Added);
}

// Real documents (word processors' files, broken ones) as the kept file: a whole one
// gets the verse as its last paragraph and keeps every paragraph it had, a broken one
// is refused; keeping the verse again finds it.
TEST_F(RtfKeep, EveryDocumentOfTheCorpusKeepsWhatItHad) {
    QStringList files;
    for (const QString& folder : {QStringLiteral("/rtf"), QStringLiteral("/rtf/corpus")})
        for (const QFileInfo& f : QDir(QStringLiteral(TAVELIN_TEST_DATA) + folder)
                                      .entryInfoList({QStringLiteral("*.rtf")}, QDir::Files))
            files << f.filePath();
    ASSERT_GT(files.size(), 20);
    int kept = 0;
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        QTextDocument before;
        const rtf::ReadStatus status = rtf::read(original, &before);
        const rtf::KeptDocument result = rtf::keepParagraph(original, ItalicRed);
        if (status != rtf::ReadStatus::Ok) {
            EXPECT_EQ(result.outcome, rtf::KeepOutcome::NotValid);
            continue;
        }
        // Text after the document's end, a document that swallows what is added.
        if (result.outcome == rtf::KeepOutcome::NotValid) continue;
        ASSERT_EQ(result.outcome, rtf::KeepOutcome::Added);
        ++kept;
        QTextDocument after;
        ASSERT_EQ(rtf::read(result.document, &after), rtf::ReadStatus::Ok);
        EXPECT_EQ(texts(after), texts(before) << QStringLiteral("Grüße und rot"));
        EXPECT_EQ(formatOf(after, QStringLiteral("rot")).foreground().color(), QColor(255, 0, 0));
        EXPECT_TRUE(formatOf(after, QStringLiteral("Grüße")).fontItalic());
        EXPECT_EQ(rtf::keepParagraph(result.document, ItalicRed).outcome,
                  rtf::KeepOutcome::AlreadyKept);
    }
    EXPECT_GT(kept, 15);
}

// LibreOffice reads the kept document as the verses, one per paragraph. It runs with a
// profile and a home of its own, so the user's are never touched.
TEST_F(RtfKeep, LibreOfficeReadsTheKeptDocument) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "soffice missing (libreoffice-writer-nogui)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("Gemerkte Verse.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(keepAll({}, {Bold, ItalicRed, Blue}));
    file.close();

    QProcess office;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    office.setProcessEnvironment(env);
    office.start(
        soffice,
        {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
         QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")), file.fileName()});
    ASSERT_TRUE(office.waitForFinished(240'000)) << "LibreOffice did not finish";
    ASSERT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    QFile text(dir.filePath(QStringLiteral("out/Gemerkte Verse.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << office.readAllStandardOutput().toStdString();
    const QString read = Encoding::decodeText(text.readAll());
    EXPECT_EQ(read.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"Gott ist treu", QStringLiteral("Grüße und rot"), "Blau am Ende"}));
}
