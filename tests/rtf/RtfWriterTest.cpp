#include "rtf/RtfWriter.h"
#include "RtfTestSupport.h"
#include "rtf/RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>
#include <memory>

namespace {

class RtfWriter : public rtftest::AppTest {
  protected:
    static std::unique_ptr<QTextDocument> read(QByteArrayView rtf) {
        auto doc = std::make_unique<QTextDocument>();
        EXPECT_NE(rtf::read(rtf, doc.get()), rtf::ReadStatus::NotRtf);
        return doc;
    }
};

bool isAscii(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

struct Fixture {
    const char* name;
    bool fontNamesKept; // false: names beyond Windows-1252, which the font table cannot hold
};

const Fixture fixtures[] = {
    {"lo-verse.rtf", true},       {"lo-styled.rtf", true},        {"wordpad.rtf", true},
    {"wordpad-cp1251.rtf", true}, {"broken-truncated.rtf", true}, {"broken-unbalanced.rtf", true},
    {"broken-words.rtf", true},   {"fuzz-font-names.rtf", false},
};

// Reading what the writer wrote gives the same text and formatting, and writing that
// again gives the same bytes.
TEST_F(RtfWriter, RoundTripOnFixtures) {
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        auto original = read(rtftest::fixture(f.name));
        const QByteArray written = rtf::write(*original);
        EXPECT_TRUE(isAscii(written));
        EXPECT_TRUE(written.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"));
        EXPECT_TRUE(written.contains("\\uc1"));
        auto again = read(written);
        EXPECT_EQ(rtftest::paragraphs(*again), rtftest::paragraphs(*original));
        if (f.fontNamesKept) {
            EXPECT_EQ(rtftest::describe(*again).toStdString(),
                      rtftest::describe(*original).toStdString());
        }
        EXPECT_EQ(rtf::write(*again), written);
        EXPECT_EQ(rtf::read(written, again.get()), rtf::ReadStatus::Ok);
    }
}

struct WriteCase {
    const char* rtf;      // read first, then written
    const char* contains; // a piece the written RTF must hold
};

const WriteCase writeCases[] = {
    {R"({\rtf1\ansi \'e4\'80})", R"(\'e4\'80)"},
    {R"({\rtf1\ansi{\fonttbl{\f0\fcharset204 A;}}\f0\'e4})", R"(\u1076?)"},
    {R"({\rtf1\u-10179?\u-8704?})", R"(\u-10179?\u-8704?)"},
    {R"({\rtf1\fs23 x})", R"(\fs23 x)"},
    {R"({\rtf1 a\line b\tab c})", R"(a\line b\tab c)"},
    {R"({\rtf1 \{\}\\})", R"(\{\}\\)"},
    {R"({\rtf1 a\~b\-c\_d})", R"(a\~b\-c\_d)"},
    {R"({\rtf1 a\par b})", "a\\par}\r\n\\pard{\\f0\\fs24 b}}"},
    {R"({\rtf1\qc\li720\fi-360\sb120 a\par})", R"(\pard\qc\li720\fi-360\sb120)"},
    {R"({\rtf1\b\i\ul\strike x})", R"(\b\i\ul\strike x)"},
    {R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Times;}}\f1 x})", R"({\f1\fnil\fcharset0 Times;})"},
    {R"({\rtf1{\fonttbl{\f0 Odd\{\}\'3b;}}\f0 x})", R"(Odd\{\}\'3b;)"},
    {R"({\rtf1{\colortbl;\red1\green2\blue3;}\cf1 x})", R"({\colortbl ;\red1\green2\blue3;})"},
    {R"({\rtf1\super x\nosupersub y})", R"(\super x\nosupersub y)"},
    {R"({\rtf1 \u937?mega \u937? x\u937?\u937?.})", R"(\u937?{}mega \u937? x\u937?\u937?{}.)"},
};

TEST_F(RtfWriter, ControlWords) {
    for (const WriteCase& c : writeCases) {
        const QByteArray written = rtf::write(*read(c.rtf));
        EXPECT_TRUE(written.contains(c.contains)) << c.rtf << "\n" << written.data();
    }
}

// Font names are bytes of Windows-1252; families that differ only beyond it, or in
// surrounding space, would read back as one font and must be written as one.
TEST_F(RtfWriter, FontNamesThatWriteAlikeShareAnEntry) {
    QTextDocument doc;
    QTextCursor c(&doc);
    for (const char16_t* family : {u"A\u0401", u"A\u0402", u" A\u0401 "}) {
        QTextCharFormat f;
        f.setFontFamilies(QStringList{QString::fromUtf16(family)});
        c.insertText(QStringLiteral("x"), f);
    }
    const QByteArray written = rtf::write(doc);
    EXPECT_EQ(written.count("A?;"), 1) << written.data();
    EXPECT_EQ(rtf::write(*read(written)), written);
}

TEST_F(RtfWriter, EveryParagraphStartsWithPardAndEndsWithPar) {
    auto doc = read(R"({\rtf1 a\par\par b})");
    const QByteArray written = rtf::write(*doc);
    EXPECT_EQ(written.count("\\pard"), doc->blockCount());
    EXPECT_EQ(written.count("\\par}\r\n"), doc->blockCount() - 1);
}

// Readers differ in what a run shows that names no font or size, and some drop the
// character formatting at \pard: each paragraph is a group that names both first.
TEST_F(RtfWriter, EveryParagraphNamesItsFontAndSize) {
    static const QRegularExpression paragraph(QStringLiteral(R"(\\pard(\\[a-z]+-?\d*)*(.{0,12}))"));
    static const QRegularExpression start(
        QStringLiteral(R"(^(\{\\f\d+\\fs\d+[\\ ]|\{\}|\{\{\\pict))"));
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        auto doc = read(rtftest::fixture(f.name));
        doc->setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 12));
        const QString written = QString::fromLatin1(rtf::write(*doc));
        EXPECT_TRUE(written.contains(
            QStringLiteral("\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Liberation Sans;}")));
        qsizetype n = 0;
        for (auto it = paragraph.globalMatch(written); it.hasNext(); ++n) {
            const QString after = it.next().captured(2);
            EXPECT_TRUE(start.match(after).hasMatch()) << after.toStdString();
        }
        // An empty last paragraph has nothing to write: the \\par before it makes it.
        const bool emptyLast = doc->blockCount() > 1 && doc->lastBlock().length() == 1;
        EXPECT_EQ(n, doc->blockCount() - (emptyLast ? 1 : 0)) << written.toStdString();
    }
}

// A range is a document of its own: only the fonts it uses, its paragraph ends only.
TEST_F(RtfWriter, Range) {
    auto doc = read(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Times;}}\f0 one\par\f1 two\par three})");
    const QTextBlock second = doc->begin().next();
    struct Case {
        int from, to;
        const char* text; // paragraphs joined by '|'
    } cases[] = {
        {second.position(), second.position() + second.length(), "two|"},
        {1, 2, "n"},
        {2, 5, "e|t"},
        {0, 0, ""},
        {second.position() + second.length(), -1, "three"},
        {-5, 99999, "one|two|three"},
    };
    for (const Case& c : cases) {
        const QByteArray written = rtf::write(*doc, c.from, c.to);
        EXPECT_EQ(rtftest::paragraphs(*read(written)).join(u'|'), QString::fromUtf8(c.text))
            << c.from << ".." << c.to << "\n"
            << written.data();
    }
    EXPECT_FALSE(rtf::write(*doc, second.position(), second.position() + 3).contains("Arial"));
}

TEST_F(RtfWriter, Images) {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");

    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("a"));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bytes")), png);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("image")), img);
    QTextImageFormat f;
    f.setName(QStringLiteral("bytes"));
    f.setWidth(40);
    f.setHeight(30);
    c.insertImage(f);
    f.setName(QStringLiteral("image"));
    c.insertImage(f);
    f.setName(QStringLiteral("missing"));
    c.insertImage(f);
    c.insertText(QStringLiteral("b"));

    const QByteArray written = rtf::write(doc);
    EXPECT_EQ(written.count("{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450"), 2);
    const QString d = rtftest::describe(*read(written));
    EXPECT_EQ(d.count(QStringLiteral("{img 40x30}")), 2) << d.toStdString();
}

} // namespace

namespace {
// countPar counts what write() writes: "\par" and "\pard" of every paragraph, and
// "\par" that text or a font name spells with a backslash, wherever its pieces stand.
TEST_F(RtfWriter, CountParCountsWhatTheRtfHolds) {
    const char* cases[] = {
        R"({\rtf1 a\par b})",
        R"({\rtf1 a\par b\par})",
        R"({\rtf1 })",
        R"({\rtf1 text \\par mitten\par \\pard\par})",
        R"({\rtf1 am Ende \\\par par am Anfang})",
        R"({\rtf1 geteilt \\{\b par}\par {\i \\}par})",
        R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 x\\par;}}\f1 Schrift \\par\par\f0 b})",
        R"({\rtf1 \u8364?par\par \u8364?\\par})",
    };
    for (const char* rtf : cases) {
        SCOPED_TRACE(rtf);
        const auto doc = read(rtf);
        EXPECT_EQ(rtf::countPar(*doc), rtf::write(*doc).count("\\par"));
    }
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        const auto doc = read(rtftest::fixture(f.name));
        EXPECT_EQ(rtf::countPar(*doc), rtf::write(*doc).count("\\par"));
    }
}
} // namespace
