// What the view writes as RTF must mean the same to a reader that is not ours. unrtf
// turns the RTF into HTML; the test reads font face, size, bold, italic, underline,
// strike-out and colour of every text run from that HTML and compares them with what
// the view shows.
//
// The HTML is unrtf's (0.21, html.conf): <font face="F">, sizes 8/10/12/14/18/24 pt as
// <font size="1".."6">, any other size as <span style="font-size:Npt"> with N the whole
// points (half points are cut off, so the cases use whole sizes), <b> <i> <u> <s>,
// <font color="#rrggbb"> (\cf0 shows as #000000), a paragraph end as <br>, characters
// beyond ASCII as named or numeric entities.
//
// unrtf prints \'hh characters that end the document after it has closed their
// formatting, so the cases end in ASCII text; that is unrtf's doing, the RTF is sound.
#include "RtfTestSupport.h"
#include "platform/RichTextView.h"
#include "text/FontShift.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <optional>
#include <utility>

namespace {

struct Run {
    QString face;
    double points = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    QString color; // "#rrggbb"; empty: the automatic colour
    QString text;

    QString format() const {
        return QStringLiteral("{%1 %2%3%4%5%6%7}")
            .arg(face)
            .arg(points)
            .arg(bold ? "b" : "")
            .arg(italic ? "i" : "")
            .arg(underline ? "u" : "")
            .arg(strike ? "s" : "")
            .arg(color.isEmpty() ? QString() : u' ' + color);
    }
};

// One line per paragraph, each run as {format}text; adjacent runs of one format merge.
class Shown {
  public:
    void paragraphEnd() {
        out_ += u'\n';
        last_.clear();
    }
    void add(const Run& r) {
        if (r.text.isEmpty()) return;
        const QString f = r.format();
        if (f != last_) out_ += f;
        last_ = f;
        out_ += r.text;
    }
    QString result() const { return out_; }

  private:
    QString out_;
    QString last_;
};

// Black and "no colour" look alike in unrtf's output.
QString colorOf(const QBrush& b) {
    if (b.style() == Qt::NoBrush || b.color().rgb() == qRgb(0, 0, 0)) return {};
    return b.color().name();
}

// What the view shows of paragraphs [first, last]: unset family and size are the
// document's defaults, which the view's font sets.
QString shownByView(const QTextDocument& doc, int first, int last) {
    Shown shown;
    const QFont def = doc.defaultFont();
    for (int n = first; n <= last; ++n) {
        const QTextBlock b = doc.findBlockByNumber(n);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            const QStringList families = cf.fontFamilies().toStringList();
            Run r;
            r.face = families.isEmpty() ? def.family() : families.first();
            r.points =
                cf.hasProperty(QTextFormat::FontPointSize) ? cf.fontPointSize() : def.pointSizeF();
            r.bold = cf.fontWeight() >= QFont::DemiBold;
            r.italic = cf.fontItalic();
            r.underline = cf.fontUnderline();
            r.strike = cf.fontStrikeOut();
            r.color = colorOf(cf.foreground());
            r.text = it.fragment().text();
            shown.add(r);
        }
        if (n < last) shown.paragraphEnd();
    }
    return shown.result();
}

std::optional<QString> entity(const QString& name) {
    static const QHash<QString, char16_t> named = {
        {"amp", u'&'},  {"lt", u'<'},    {"gt", u'>'},     {"quot", u'"'},   {"nbsp", 0xA0},
        {"auml", 0xE4}, {"ouml", 0xF6},  {"uuml", 0xFC},   {"Auml", 0xC4},   {"Ouml", 0xD6},
        {"Uuml", 0xDC}, {"szlig", 0xDF}, {"euro", 0x20AC}, {"Omega", 0x3A9}, {"rarr", 0x2192},
    };
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16)
                                                               : name.mid(1).toUInt(&ok, 10);
        if (!ok) return std::nullopt;
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    const auto it = named.constFind(name);
    if (it == named.constEnd()) return std::nullopt;
    return QString(QChar(*it));
}

// The same description read from unrtf's HTML.
QString shownByUnrtf(const QString& html) {
    struct Open {
        QString tag;
        QString face;
        double points = 0;
        QString color;
        bool bold = false, italic = false, underline = false, strike = false;
    };
    static const QHash<QString, double> fontSizes = {{"1", 8},  {"2", 10}, {"3", 12},
                                                     {"4", 14}, {"5", 18}, {"6", 24}};
    static const QRegularExpression attribute(QStringLiteral(R"re(([\w-]+)="([^"]*)")re"));
    static const QRegularExpression spanSize(QStringLiteral(R"(font-size:\s*(\d+)pt)"));

    const qsizetype bodyEnd = html.lastIndexOf(QLatin1String("</body>"));
    qsizetype bodyStart = html.indexOf(QLatin1String("<body>"));
    if (bodyStart < 0 && bodyEnd >= 0) return {}; // no text, no <body>
    if (bodyStart < 0 || bodyEnd < bodyStart) {
        ADD_FAILURE() << "no <body> in unrtf's output:\n" << html.toStdString();
        return {};
    }
    const QString body = html.mid(bodyStart + 6, bodyEnd - bodyStart - 6);

    QList<Open> stack;
    Shown shown;
    QString text;
    const auto flush = [&] {
        Run r;
        for (const Open& o : stack) {
            if (!o.face.isEmpty()) r.face = o.face;
            if (o.points > 0) r.points = o.points;
            if (!o.color.isEmpty()) r.color = o.color == QLatin1String("#000000") ? "" : o.color;
            r.bold |= o.bold;
            r.italic |= o.italic;
            r.underline |= o.underline;
            r.strike |= o.strike;
        }
        r.text = std::exchange(text, {});
        shown.add(r);
    };
    for (qsizetype i = 0; i < body.size();) {
        const QChar c = body[i];
        if (body.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = body.indexOf(QLatin1String("-->"), i);
            i = end < 0 ? body.size() : end + 3;
        } else if (c == u'<') {
            const qsizetype end = body.indexOf(u'>', i);
            if (end < 0) break;
            const QString tag = body.mid(i + 1, end - i - 1);
            i = end + 1;
            flush();
            const QString name = tag.section(u' ', 0, 0).toLower();
            if (name == QLatin1String("br")) {
                shown.paragraphEnd();
            } else if (name.startsWith(u'/')) {
                for (qsizetype k = stack.size() - 1; k >= 0; --k) {
                    if (stack[k].tag == name.mid(1)) {
                        stack.remove(k, stack.size() - k);
                        break;
                    }
                }
            } else if (name != QLatin1String("img") && name != QLatin1String("hr")) {
                Open o;
                o.tag = name;
                o.bold = name == QLatin1String("b");
                o.italic = name == QLatin1String("i");
                o.underline = name == QLatin1String("u");
                o.strike = name == QLatin1String("s");
                for (auto it = attribute.globalMatch(tag); it.hasNext();) {
                    const auto m = it.next();
                    const QString key = m.captured(1).toLower();
                    const QString value = m.captured(2);
                    if (name == QLatin1String("font") && key == QLatin1String("face"))
                        o.face = value;
                    if (name == QLatin1String("font") && key == QLatin1String("color"))
                        o.color = value.toLower();
                    if (name == QLatin1String("font") && key == QLatin1String("size")) {
                        o.points = fontSizes.value(value, 0);
                        if (o.points == 0)
                            ADD_FAILURE() << "unknown <font size=" << value.toStdString();
                    }
                    if (key == QLatin1String("style"))
                        if (const auto s = spanSize.match(value); s.hasMatch())
                            o.points = s.captured(1).toDouble();
                }
                stack.append(o);
            }
        } else if (c == u'&') {
            const qsizetype end = body.indexOf(u';', i);
            const std::optional<QString> decoded =
                end < 0 ? std::nullopt : entity(body.mid(i + 1, end - i - 1));
            if (!decoded) {
                ADD_FAILURE() << "entity the test does not know: " << body.mid(i, 12).toStdString();
                ++i;
                continue;
            }
            text += *decoded;
            i = end + 1;
        } else {
            if (c != u'\n' && c != u'\r') text += c; // unrtf's own line breaks
            ++i;
        }
    }
    flush();
    return shown.result();
}

class RtfOtherReader : public rtftest::AppTest {
  protected:
    void SetUp() override {
        unrtf_ = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        ASSERT_FALSE(unrtf_.isEmpty())
            << "unrtf is not on PATH: install the Debian package unrtf (packages.sh "
               "installs it with the test packages)";
        ASSERT_TRUE(dir_.isValid());
    }

    // unrtf's HTML of the RTF, through a file as a user would hand it over.
    QString unrtfHtml(const QString& rtf) {
        const QString path = dir_.filePath(QStringLiteral("doc%1.rtf").arg(++files_));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(rtf.toLatin1()) != rtf.size()) {
            ADD_FAILURE() << "cannot write " << path.toStdString();
            return {};
        }
        f.close();
        QProcess p;
        p.start(unrtf_, {QStringLiteral("--html"), path});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            ADD_FAILURE() << "unrtf failed on " << rtf.toStdString() << "\n"
                          << p.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QString unrtf_;
    QTemporaryDir dir_;
    int files_ = 0;
};

// A run typed into the view (or pasted without font) names neither family nor size.
void appendUnsetRuns(QTextDocument& doc) {
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral(" fett"), bold);
    QTextCharFormat blue;
    blue.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral(" blau"), blue);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(QStringLiteral("ohne alles \u00fc und mehr"), QTextCharFormat());
}

struct Case {
    const char* name;
    const char* viewFont;
    double viewSize;
    int zoom;              // the RTF zoom's shift of every \fs before the view reads it
    const char* rtf;       // read into the view ...
    const char16_t* plain; // ... or put as plain text
    void (*edit)(QTextDocument&) = nullptr;
};

#define TABLES                                                                                     \
    R"({\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}{\f2\fmodern Courier New;}})"      \
    R"({\colortbl;\red255\green0\blue0;\red0\green128\blue0;})"

const Case cases[] = {
    // 12 pt shrunk to 11 pt, the view's own size; 11 pt to 10 pt.
    {"zoom -2 to the view's size", "Arial", 11, -2,
     R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\pard\f0\fs24 Gross \fs22 klein\par})",
     nullptr},
    // RTF's own default size in the view's default font.
    {"12 pt in the view's font", "Arial", 12, 0,
     R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\pard\f0\fs24 zw\'f6lf Punkt\par)"
     R"(\pard zweiter Absatz\par})",
     nullptr},
    {"plain text in the view's font", "Times New Roman", 10, 0, nullptr,
     u"Erste Zeile \u00e4\u00f6\u00fc\u00df\r\nZweite \u20ac \u03a9 \u2192 \u00c4\u00d6\u00dc "
     u"Ende"},
    {"runs that name no font or size", "Courier New", 13, 0, nullptr, u"Anfang", appendUnsetRuns},
    {"mixed sizes, fonts and styles", "Arial", 10, 0,
     R"({\rtf1\ansi\deff0)" TABLES
     R"(\pard\f0\fs24 zw\'f6lf \fs20 zehn \f1\fs28 vierzehn Times \b fett)"
     R"(\i  fett kursiv\b0  kursiv\i0\ul  unter\ulnone\strike  durch\strike0 \par)"
     R"(\pard\f2\fs36\cf1 rot achtzehn \cf2 gr\'fcn\cf0  auto \b fett \par)"
     R"(\pard\qc\f0\fs30 f\'fcnfzehn \fs48 vierundzwanzig\par)"
     R"(\pard\par)"
     R"(\pard\f1\fs16 acht \i weiter kursiv})",
     nullptr},
    {"characters beyond Windows-1252", "Arial", 9, 0,
     R"({\rtf1\ansi\ansicpg1252\deff0\uc1)" TABLES
     R"(\pard\f1\fs24 \'80 \u8364? \u937? \u8594? \'e4\'f6\'fc\'df\'c4\'d6\'dc\par)"
     R"(\pard\f2\fs22\b\u937?mega \b0\cf1\u8594?\cf0  Pfeil})",
     nullptr},
};

void fill(RichTextView& view, const Case& c) {
    view.setFontName(QString::fromUtf8(c.viewFont));
    ASSERT_TRUE(view.setFontSize(c.viewSize));
    if (c.rtf) {
        QString rtf = QString::fromLatin1(c.rtf);
        if (c.zoom != 0) rtf = shiftFontSizes(rtf, c.zoom);
        view.setTextRtf(rtf);
    } else {
        view.setText(QString::fromUtf16(c.plain));
    }
    if (c.edit) c.edit(*view.document());
}

// The whole document, as saved or shown elsewhere, and each paragraph alone, as a verse
// entry is kept, show in unrtf as they show in the view.
TEST_F(RtfOtherReader, UnrtfShowsWhatTheViewShows) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextView view;
        view.show(); // the document read is the one shown
        fill(view, c);
        const QTextDocument& doc = *view.document();
        const int last = doc.blockCount() - 1;

        const QString rtf = view.textRtf();
        EXPECT_EQ(shownByUnrtf(unrtfHtml(rtf)).toStdString(),
                  shownByView(doc, 0, last).toStdString())
            << rtf.toStdString();

        for (int n = 0; n <= last; ++n) {
            const QString part = view.paragraphRtf(n);
            QString expected = shownByView(doc, n, n);
            if (n < last) expected += u'\n'; // the entry takes its paragraph end along
            EXPECT_EQ(shownByUnrtf(unrtfHtml(part)).toStdString(), expected.toStdString())
                << "paragraph " << n << "\n"
                << part.toStdString();
        }
    }
}

// The parser reads exactly what unrtf writes for each way it shows a size.
TEST_F(RtfOtherReader, SizesAsUnrtfWritesThem) {
    const QString html = unrtfHtml(QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 a\\fs20 b\\fs22 c\\fs24 d\\fs28 e"
        "\\fs36 f\\fs48 g\\fs80 h}"));
    EXPECT_TRUE(html.contains(QLatin1String("<font size=\"3\">d")));
    EXPECT_TRUE(html.contains(QLatin1String("<span style=\"font-size:11pt\">c")));
    EXPECT_EQ(shownByUnrtf(html), QStringLiteral("{Arial 8}a{Arial 10}b{Arial 11}c{Arial 12}d"
                                                 "{Arial 14}e{Arial 18}f{Arial 24}g{Arial 40}h"));
}

} // namespace
