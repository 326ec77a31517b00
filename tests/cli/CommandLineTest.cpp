// The command line of the built program: --help, --version, --vers on each kind of
// verse file and on files that cannot be read, and arguments it does not take. None
// of these may open a window: the test runs without a display and times out if one does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <vector>

#include "ProgramRun.h"
#include "rtf/RtfReader.h"
#include "text/Encoding.h"
#include "text/html/HtmlText.h"

namespace {

// Folder of the built program, taken from the TAVELIN_PROGRAM_DIR build definition; the standard
// TIPP_DES_TAGES files are looked up here.
const QString ProgramFolder = QStringLiteral(TAVELIN_PROGRAM_DIR);

// Returns an empty array when the file cannot be opened, so textOf then yields an empty string and
// the containment check in expectVerseFrom fails for any non-empty verse.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The whole file's text as a reader sees it, white space collapsed.
QString textOf(const QString& path) {
    const QByteArray bytes = bytesOf(path);
    QString text;
    // The extension match is case-sensitive: "x.rtf" or "x.htm" in lower case falls through to the
    // plain-text branch.
    if (path.endsWith(QLatin1String(".RTF"))) {
        QTextDocument doc;
        rtf::read(bytes, &doc);
        text = doc.toPlainText();
    } else if (path.endsWith(QLatin1String(".HTM"))) {
        text = html::plainText(Encoding::decodeText(bytes));
    } else {
        text = Encoding::decodeText(bytes);
    }
    // Collapsing white space lets a verse that wraps over several lines in the file match the
    // one-line form that expectVerseFrom compares against.
    return text.simplified();
}

// A failed ASSERT returns only from this helper, so a caller's loop goes on to its next draw.
void expectVerseFrom(const ProgramResult& run, const QString& file) {
    ASSERT_TRUE(run.finished) << "still running: a window opened?";
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QString verse = run.out.simplified();
    ASSERT_FALSE(verse.isEmpty());
    // Checked on the raw output, because simplified() would already have removed the final
    // newline.
    EXPECT_TRUE(run.out.endsWith(u'\n'));
    // Neither an HTML tag nor an RTF paragraph mark may survive into the printed verse.
    EXPECT_FALSE(verse.contains(u'<')) << "a tag is left: " << verse.toStdString();
    EXPECT_FALSE(verse.contains(QLatin1String("\\par"))) << verse.toStdString();
    // This only proves the verse is a substring of the file's whole text, not that it is a whole
    // verse.
    EXPECT_TRUE(textOf(file).contains(verse)) << verse.toStdString();
}

// The parameter is a file name relative to ProgramFolder.
class VerseOfStandardFile : public testing::TestWithParam<const char*> {};

TEST_P(VerseOfStandardFile, IsALineOfItsText) {
    const QString file = ProgramFolder + u'/' + QString::fromLatin1(GetParam());
    // One home serves all six runs of this case.
    ProgramHome home;
    // Several draws, so that more than one place of the file is met.
    for (int i = 0; i < 5; ++i)
        expectVerseFrom(home.run({QStringLiteral("--vers"), file}), file);
    // The same option in its "--vers=FILE" form.
    expectVerseFrom(home.run({QStringLiteral("--vers=") + file}), file);
}

INSTANTIATE_TEST_SUITE_P(Kinds, VerseOfStandardFile,
                         testing::Values("TIPP_DES_TAGES.TXT", "TIPP_DES_TAGES.RTF",
                                         "TIPP_DES_TAGES.HTM"));

// No settings are written yet, so the standard TXT file is expected.
TEST(VerseOfStartFile, IsTheStartFileWhenSwitchedOnElseTheStandardFile) {
    ProgramHome home;
    expectVerseFrom(home.run({QStringLiteral("--vers")}),
                    ProgramFolder + QStringLiteral("/TIPP_DES_TAGES.TXT"));

    const QString start = home.path() + QStringLiteral("/Start.txt");
    QFile f(start);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The CRLF line ends are part of what is tested. The check below requires the output to be a
    // suffix of the second line, so "Kopfzeile" must never be printed.
    f.write("Kopfzeile\r\nNur dieser Vers hier\r\n");
    f.close();
    QFile settings(home.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Switches the start file on and names it; the path is written as UTF-8.
    settings.write("[Optionen]\nStartdatei Ein/Aus=1\nStartdatei=" + start.toUtf8() + "\n");
    settings.close();
    const ProgramResult run = home.run({QStringLiteral("--vers")});
    expectVerseFrom(run, start);
    EXPECT_TRUE(QStringLiteral("Nur dieser Vers hier").endsWith(run.out.trimmed()));
}

// name labels the case through PrintTo, exitCode is the expected status, and every inMessage part
// must occur in stderr after "@" is replaced.
struct Refusal {
    const char* name;
    QStringList arguments; // "@" stands for the test's folder
    int exitCode;
    QStringList inMessage;
};

// gtest calls this to print the parameter, so failures show the case name instead of raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, SaysWhyOnStderr) {
    const Refusal& r = GetParam();
    ProgramHome home;
    // leer.txt is created empty in every home, for the EmptyFile and search cases.
    QFile empty(home.path() + QStringLiteral("/leer.txt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QStringList arguments;
    // Taken by value because QString::replace changes the string in place.
    for (QString a : r.arguments)
        arguments << a.replace(u'@', home.path());
    const ProgramResult run = home.run(arguments);
    ASSERT_TRUE(run.finished) << "still running: a window opened?";
    EXPECT_EQ(run.exitCode, r.exitCode);
    // A refusal must write nothing to stdout.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    for (QString part : r.inMessage)
        EXPECT_TRUE(run.err.contains(part.replace(u'@', home.path()))) << run.err.toStdString();
}

// File problems end with status 1, and usage errors with status 2 plus a pointer to --help.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    testing::Values(
        Refusal{
            "MissingFile", {"--vers", "@/fehlt.txt"}, 1, {"@/fehlt.txt", "Datei nicht gefunden"}},
        Refusal{"Folder", {"--vers", "@"}, 1, {"@:", "Ordner"}},
        Refusal{"EmptyFile", {"--vers", "@/leer.txt"}, 1, {"@/leer.txt", "keinen Vers"}},
        Refusal{"UnknownOption", {"--gibtsnicht"}, 2, {"„--gibtsnicht“", "--help"}},
        Refusal{"UnknownOptionBesideVers", {"--vers", "@/x.txt", "-q"}, 2, {"„-q“"}},
        Refusal{"Operand", {"datei.txt"}, 2, {"„datei.txt“", "--help"}}));

TEST(Information, HelpAndVersionOnStdout) {
    ProgramHome home;
    const ProgramResult help = home.run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QLatin1String("Aufruf: Tavelin")));
    for (const char* option : {"--vers [DATEI]", "--help", "--version"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    // The short option -h must print exactly what --help prints.
    EXPECT_EQ(home.run({QStringLiteral("-h")}).out, help.out);

    const ProgramResult version = home.run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(QLatin1String("Tavelin 1.")));
    // Exactly two newline characters in the version output.
    EXPECT_EQ(version.out.count(u'\n'), 2);
    EXPECT_TRUE(help.err.isEmpty() && version.err.isEmpty());
}

// Files as other programs write them: every draw prints one whole verse of the file,
// never a font table, picture hex or control words, and the verse index the first
// draw builds lies in the user's cache folder.
TEST(VerseOfAnyLayout, IsAWholeVerseOfTheFile) {
    // bytes is written to a file named name, and verses lists every answer allowed for one draw.
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList verses;
    };
    // The HTML case breaks a paragraph over two lines. The RTF case adds a font table, picture hex
    // and theme data, none of which may appear in a verse.
    const std::vector<Case> cases = {
        {"pandoc.html",
         "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\" />\n</head>\n<body>\n"
         "<p>Der HERR ist mein Hirte, mir wird nichts mangeln. Er weidet mich auf\n"
         "einer grünen Aue.</p>\n<p>Gott ist Liebe; und wer in der Liebe bleibt,\n"
         "der bleibt in Gott.</p>\n</body>\n</html>\n",
         {QStringLiteral("Der HERR ist mein Hirte, mir wird nichts mangeln. Er weidet mich auf "
                         "einer grünen Aue."),
          QStringLiteral("Gott ist Liebe; und wer in der Liebe bleibt, der bleibt in Gott.")}},
        {"word.rtf",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Calibri Light (Hebrew);}"
         "{\\f1 Calibri Light (Arabic);}}\r\n{\\colortbl;\\red0\\green0\\blue0;}\r\n"
         "{\\*\\generator Word;}\\pard\\f0 Erster Vers.\\par\r\n"
         "{\\pict\\pngblip\\picw10\\pich10\r\n89504e470d0a1a0a0000000d49484452\r\n"
         "0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a\r\n0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b\r\n}\\par\r\n"
         "{\\*\\themedata 504b030414000600\r\n0a0b0c0d0e0f0a0b0c0d0e0f0a0b0c0d\r\n}\r\n"
         "\\pard Zweiter Vers.\\par\r\n}",
         {QStringLiteral("Erster Vers."), QStringLiteral("Zweiter Vers.")}},
    };
    ProgramHome home;
    for (const Case& c : cases) {
        const QString file = home.path() + u'/' + QLatin1String(c.name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        // Twelve draws per file make it likely that both verses are met.
        for (int i = 0; i < 12; ++i) {
            const ProgramResult run = home.run({QStringLiteral("--vers"), file});
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            // After white space is collapsed, the output must equal one listed verse exactly, not
            // just part of one.
            EXPECT_TRUE(c.verses.contains(run.out.simplified()))
                << c.name << ": " << run.out.toStdString();
        }
    }
    // Two files were drawn from, so two index files are expected; further draws must not add more.
    EXPECT_EQ(
        QDir(home.path() + QStringLiteral("/.cache/Tavelin/verse")).entryList(QDir::Files).size(),
        2);
}

// A Qt option such as "-platform offscreen" must be passed over and not refused as unknown.
TEST(Information, QtOptionsArePassedOver) {
    ProgramHome home;
    const QString file = ProgramFolder + QStringLiteral("/TIPP_DES_TAGES.TXT");
    expectVerseFrom(home.run({QStringLiteral("-platform"), QStringLiteral("offscreen"),
                              QStringLiteral("--vers"), file}),
                    file);
}

} // namespace

namespace {

// --suche prints every hit as plain text, entries separated as fortune separates
// them, and says by its exit status whether there was any.
TEST(Search, PrintsEveryHitSeparatedAsFortuneDoes) {
    ProgramHome home;
    const QString file = home.path() + QStringLiteral("/v.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split after "\x9F" because a hex escape would also swallow the following "e".
    // The "nichts" line ends in CRLF.
    f.write("Der Herr ist mein Hirte\nViele Gr\xC3\xBC\xC3\x9F"
            "e aus Rom\nnichts\r\n"
            "GRUESSE zum Schluss\n");
    f.close();

    ProgramResult run = home.run(
        {QStringLiteral("--suche"), QStringLiteral("grüße"), QStringLiteral("--datei"), file});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // "grüße" matches both "Grüße" and "GRUESSE" but not the other lines, and hits are separated
    // by a line holding only "%".
    EXPECT_EQ(run.out, QStringLiteral("Viele Grüße aus Rom\n%\nGRUESSE zum Schluss\n"));

    // With two words, a line must contain both: the GRUESSE line has no "rom", so only the Rom
    // line is printed.
    run = home.run({QStringLiteral("--suche"), QStringLiteral("gruss"), QStringLiteral("rom"),
                    QStringLiteral("--datei=") + file});
    EXPECT_EQ(run.out, QStringLiteral("Viele Grüße aus Rom\n"));

    // A file in Windows-1252 is printed in UTF-8.
    const QString cp1252 = home.path() + QStringLiteral("/w.txt");
    QFile w(cp1252);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    // Windows-1252 bytes, split again so that "d" and "e" are not read as hex digits. 0x80 is the
    // euro sign there and 0xA0 a no-break space, which the expected output no longer shows.
    w.write("M\xFC"
            "de Gr\xFC\xDF"
            "e \x80\xA0\n");
    w.close();
    run = home.run(
        {QStringLiteral("--suche"), QStringLiteral("GRUSSE"), QStringLiteral("--datei"), cp1252});
    EXPECT_EQ(run.out, QStringLiteral("Müde Grüße €\n"));

    // Regex characters are taken as they are.
    run = home.run(
        {QStringLiteral("--suche"), QStringLiteral("H.rte"), QStringLiteral("--datei"), file});
    // "H.rte" is taken literally and so finds nothing, which gives status 1 and empty stdout.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());

    // Without --datei: the file the program starts with, the last one shown.
    QFile settings(home.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Without --datei, the search reads the file named by "letzte Datei".
    settings.write("[Optionen]\nletzte Datei=" + file.toUtf8() + "\n");
    settings.close();
    run = home.run({QStringLiteral("--suche"), QStringLiteral("hirte")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Der Herr ist mein Hirte\n"));
}

// A second instantiation of Refused, under the Search prefix. NothingFound expects status 1 but no
// particular message.
INSTANTIATE_TEST_SUITE_P(
    Search, Refused,
    testing::Values(
        Refusal{"NoWord", {"--suche", "--datei", "@/leer.txt"}, 2, {"--suche braucht ein Wort"}},
        Refusal{"BlankWord", {"--suche", "  ", "--datei", "@/leer.txt"}, 2, {"ein Wort"}},
        Refusal{"NothingFound", {"--suche", "Gnade", "--datei", "@/leer.txt"}, 1, {}},
        Refusal{"MissingFile",
                {"--suche", "Gnade", "--datei", "@/fehlt.txt"},
                1,
                {"@/fehlt.txt", "Datei nicht gefunden"}},
        Refusal{"DateiWithoutFile", {"--suche", "Gnade", "--datei"}, 2, {"„--datei“"}}));

} // namespace
