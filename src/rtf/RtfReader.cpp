#include "rtf/RtfReader.h"

#include "rtf/RtfCodePage.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImageReader>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <atomic>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {
namespace {

enum class Dest : quint8 {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    UprAnsi,   // the ANSI half of \upr, replaced by its \ud half
    Pn,        // an old-style list label's definition
    PnBefore,  // its text before the number
    PnAfter,   // its text after the number
    NestProps, // a nested table's row properties, which hold its row end
};

enum class Kw : quint8 {
    Unknown,
    // header and tables
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    FontTable,
    ColorTable,
    F,
    FCharset,
    Cpg,
    Red,
    Green,
    Blue,
    SkipDest,
    Pict,
    PngBlip,
    JpegBlip,
    OtherBlip,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    Upr,
    Ud,
    Bin,
    // character formatting
    Plain,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Fs,
    Cf,
    Cb,
    Highlight,
    Hidden,
    Sub,
    Super,
    NoSuperSub,
    // paragraph formatting
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    // text
    Par,
    Line,
    Tab,
    Cell,
    U,
    Uc,
    Char,
    Chftn,
    // old-style list labels and nested tables
    ListText,
    Pn,
    PnTxtB,
    PnTxtA,
    PnLevel,
    PnBullet,
    PnCont,
    PnF,
    PnStart,
    PnStyle,
    NestProps,
};

struct Keyword {
    Kw kw;
    char16_t ch = 0; // for Kw::Char
};

const std::unordered_map<std::string_view, Keyword>& keywords() {
    static const std::unordered_map<std::string_view, Keyword> map = [] {
        std::unordered_map<std::string_view, Keyword> m{
            {"ansi", {Kw::Ansi}},
            {"mac", {Kw::Mac}},
            {"pc", {Kw::Pc}},
            {"pca", {Kw::Pca}},
            {"ansicpg", {Kw::AnsiCpg}},
            {"deff", {Kw::Deff}},
            {"fonttbl", {Kw::FontTable}},
            {"colortbl", {Kw::ColorTable}},
            {"f", {Kw::F}},
            {"fcharset", {Kw::FCharset}},
            {"cpg", {Kw::Cpg}},
            {"red", {Kw::Red}},
            {"green", {Kw::Green}},
            {"blue", {Kw::Blue}},
            {"pict", {Kw::Pict}},
            {"pngblip", {Kw::PngBlip}},
            {"jpegblip", {Kw::JpegBlip}},
            {"emfblip", {Kw::OtherBlip}},
            {"wmetafile", {Kw::OtherBlip}},
            {"macpict", {Kw::OtherBlip}},
            {"dibitmap", {Kw::OtherBlip}},
            {"wbitmap", {Kw::OtherBlip}},
            {"pmmetafile", {Kw::OtherBlip}},
            {"picwgoal", {Kw::PicWGoal}},
            {"pichgoal", {Kw::PicHGoal}},
            {"picscalex", {Kw::PicScaleX}},
            {"picscaley", {Kw::PicScaleY}},
            {"upr", {Kw::Upr}},
            {"ud", {Kw::Ud}},
            {"bin", {Kw::Bin}},
            {"plain", {Kw::Plain}},
            {"b", {Kw::B}},
            {"i", {Kw::I}},
            {"ulnone", {Kw::UlNone}},
            {"strike", {Kw::Strike}},
            {"striked", {Kw::Strike}},
            {"fs", {Kw::Fs}},
            {"cf", {Kw::Cf}},
            {"cb", {Kw::Cb}},
            {"chcbpat", {Kw::Cb}},
            {"highlight", {Kw::Highlight}},
            {"v", {Kw::Hidden}},
            {"sub", {Kw::Sub}},
            {"super", {Kw::Super}},
            {"nosupersub", {Kw::NoSuperSub}},
            {"pard", {Kw::Pard}},
            {"ql", {Kw::Ql}},
            {"qc", {Kw::Qc}},
            {"qr", {Kw::Qr}},
            {"qj", {Kw::Qj}},
            {"li", {Kw::Li}},
            {"ri", {Kw::Ri}},
            {"fi", {Kw::Fi}},
            {"sb", {Kw::Sb}},
            {"sa", {Kw::Sa}},
            {"par", {Kw::Par}},
            {"row", {Kw::Par}},
            {"nestrow", {Kw::Par}},
            {"chftn", {Kw::Chftn}},
            {"pntext", {Kw::ListText}},
            {"listtext", {Kw::ListText}},
            {"pn", {Kw::Pn}},
            {"pntxtb", {Kw::PnTxtB}},
            {"pntxta", {Kw::PnTxtA}},
            {"pnlvl", {Kw::PnLevel}},
            {"pnlvlbody", {Kw::PnLevel}},
            {"pnlvlblt", {Kw::PnBullet}},
            {"pnlvlcont", {Kw::PnCont}},
            {"pnf", {Kw::PnF}},
            {"pnstart", {Kw::PnStart}},
            {"pndec", {Kw::PnStyle, 'd'}},
            {"pnucltr", {Kw::PnStyle, 'A'}},
            {"pnlcltr", {Kw::PnStyle, 'a'}},
            {"pnucrm", {Kw::PnStyle, 'I'}},
            {"pnlcrm", {Kw::PnStyle, 'i'}},
            {"nesttableprops", {Kw::NestProps}},
            {"page", {Kw::Par}},
            {"line", {Kw::Line}},
            {"tab", {Kw::Tab}},
            {"cell", {Kw::Cell}},
            {"nestcell", {Kw::Cell}},
            {"u", {Kw::U}},
            {"uc", {Kw::Uc}},
            {"emdash", {Kw::Char, 0x2014}},
            {"endash", {Kw::Char, 0x2013}},
            {"emspace", {Kw::Char, 0x2003}},
            {"enspace", {Kw::Char, 0x2002}},
            {"qmspace", {Kw::Char, 0x2005}},
            {"bullet", {Kw::Char, 0x2022}},
            {"lquote", {Kw::Char, 0x2018}},
            {"rquote", {Kw::Char, 0x2019}},
            {"ldblquote", {Kw::Char, 0x201C}},
            {"rdblquote", {Kw::Char, 0x201D}},
            {"zwj", {Kw::Char, 0x200D}},
            {"zwnj", {Kw::Char, 0x200C}},
            {"zwbo", {Kw::Char, 0x200B}},
            {"ltrmark", {Kw::Char, 0x200E}},
            {"rtlmark", {Kw::Char, 0x200F}},
        };
        // Word's many underline styles all show as an underline here.
        for (const char* ul : {"ul", "uld", "uldb", "uldash", "uldashd", "uldashdd", "ulhwave",
                               "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                               "ulthldash", "ululdbwave", "ulw", "ulwave"})
            m.emplace(ul, Keyword{Kw::Ul});
        // Destinations whose content is not text of the document: metadata, styles,
        // headers and footers, footnotes, list definitions, field instructions, and the
        // fallbacks that \shppict and nested tables replace.
        for (const char* d : {"stylesheet",
                              "info",
                              "header",
                              "headerl",
                              "headerr",
                              "headerf",
                              "footer",
                              "footerl",
                              "footerr",
                              "footerf",
                              "footnote",
                              "listtable",
                              "listoverridetable",
                              "rsidtbl",
                              "xmlnstbl",
                              "fldinst",
                              "nonshppict",
                              "objdata",
                              "objclass",
                              "objname",
                              "template",
                              "filetbl",
                              "revtbl",
                              "themedata",
                              "colorschememapping",
                              "latentstyles",
                              "datastore",
                              "datafield",
                              "bkmkstart",
                              "bkmkend",
                              "generator",
                              "txe",
                              "xe",
                              "tc",
                              "author",
                              "operator",
                              "title",
                              "subject",
                              "keywords",
                              "comment",
                              "doccomm",
                              "annotation",
                              "atnid",
                              "atnauthor",
                              "pgdsctbl",
                              "private",
                              "userprops",
                              "nonesttables",
                              "pnseclvl",
                              "ftnsep",
                              "ftnsepc",
                              "aftnsep",
                              "aftnsepc",
                              "mmathPr",
                              "fchars",
                              "lchars",
                              "protusertbl",
                              "wgrffmtfilter",
                              "docvar"})
            m.emplace(d, Keyword{Kw::SkipDest});
        return m;
    }();
    return map;
}

struct CharState {
    int font = -1; // -1: the \deff font
    int halfPoints = 24;
    int fg = 0;
    int bg = 0;
    qint8 vertical = 0; // -1 subscript, 1 superscript
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int li = 0;
    int ri = 0;
    int fi = 0;
    int sb = 0;
    int sa = 0;
    bool operator==(const ParaState&) const = default;
};

struct State {
    Dest dest = Dest::Text;
    Dest uprOuter = Dest::Text;
    bool starred = false;
    bool pictOwner = false;
    bool pnOwner = false;
    int uc = 1;
    CharState chr;
    ParaState para;
    bool operator==(const State&) const = default;
};

// Files nest groups thousands deep, mostly without changing anything in them. A frame
// stands for its group and for the `shared` groups opened inside it that have not
// changed the state yet, so memory grows with the state changes, not with the depth.
struct Frame {
    State state;
    qint64 shared = 0;
};

// An old-style list label (\pn): the text around a number, or a bullet.
struct PnLabel {
    enum Kind { None, Numbered, Bullet } kind = None;
    int font = -1;
    int start = 1;
    char16_t style = 'd';
    QByteArray before;
    QByteArray after;
};

struct Font {
    QString name;
    int codePage = 0; // 0: the document's code page
};

struct PendingFont {
    int number = -1;
    int charset = -1;
    int cpg = 0;
    QByteArray name;
};

struct Picture {
    enum Kind { None, Png, Jpeg, Other } kind = None;
    QByteArray data;
    int hiNibble = -1;
    int wGoal = 0;
    int hGoal = 0;
    int scaleX = 100;
    int scaleY = 100;
    bool inText = false;
};

constexpr int MaxHalfPoints = 3276; // 1638 pt, the view's largest size
constexpr int MaxTwips = 31680;     // 22 inches: any larger indent is a broken file
constexpr qint64 MaxParam = 2147483647;
constexpr qsizetype MaxFontName = 256;
constexpr qsizetype MaxPnText = 32;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::atomic<quint64> imageCounter{0};

class Parser {
  public:
    Parser(QByteArrayView in, QTextCursor& cursor, const ReadLimits& limits, bool replacing)
        : p_(in.data()), end_(in.data() + in.size()), cursor_(cursor), limits_(limits),
          replacing_(replacing) {}

    ReadStatus run();

  private:
    const State& top() const { return stack_.back().state; }
    State& mut();
    void compactTop();
    void push();
    void pop();
    void text(const char* s, const char* e);
    void control();
    void word(std::string_view name, bool hasParam, int param);
    void symbol(char c);
    void byte(char b);
    void bytes(const char* s, const char* e);
    void addChar(char32_t ch);
    void flushBytes();
    void flushRun();
    void paragraph();
    void commitFont();
    void commitColor();
    void finishPicture();
    void finishPn();
    void addText(QStringView text);
    int codePageOf(const CharState& chr) const;
    QTextCharFormat charFormat(const CharState& chr);
    QTextBlockFormat blockFormat(const ParaState& para) const;
    QColor color(int index) const;

    const char* p_;
    const char* end_;
    QTextCursor& cursor_;
    const ReadLimits& limits_;
    const bool replacing_;

    std::vector<Frame> stack_;
    qint64 depth_ = 0; // open groups
    int ucSkip_ = 0;   // fallback characters still to skip after \u

    int docCodePage_ = 1252;
    int deff_ = 0;
    QHash<int, Font> fonts_;
    PendingFont pendingFont_;
    std::vector<QColor> colors_;
    int red_ = -1, green_ = -1, blue_ = -1;
    Picture picture_;
    int footnotes_ = 0; // automatic footnote numbers shown so far
    PnLabel pn_;
    bool listTextInBlock_ = false; // the paragraph has its label as \pntext or \listtext
    bool pnLabelInBlock_ = false;  // the paragraph has its label made from \pn
    int pnNumber_ = 0;             // the number the current paragraph's label shows
    int pnPrevNumber_ = 0;         // and the previous paragraph's (0: no numbered label)

    // Bytes wait here until the code page or format changes, so that the two bytes of a
    // double-byte character decode together even when written as two \'hh.
    QByteArray bytes_;
    int bytesCodePage_ = 0;
    QString run_;
    CharState runChar_;
    std::optional<CharState> cachedKey_;
    QTextCharFormat cachedFormat_;
    std::optional<ParaState> blockPara_; // what the current block was given
    bool blockHasText_ = false;
    bool insertedBlock_ = false;
};

ReadStatus Parser::run() {
    stack_.reserve(64);
    stack_.push_back(Frame{});
    runChar_ = top().chr;
    cursor_.beginEditBlock();
    bool closed = false;
    while (p_ < end_) {
        const char c = *p_;
        if (c == '{') {
            ++p_;
            ucSkip_ = 0;
            push();
        } else if (c == '}') {
            ++p_;
            ucSkip_ = 0;
            pop();
            if (depth_ == 0) {
                closed = true;
                break; // whatever follows the document's group is not part of it
            }
        } else if (c == '\\') {
            ++p_;
            control();
        } else if (c == '\r' || c == '\n') {
            ++p_;
        } else {
            const char* s = p_;
            while (p_ < end_ && *p_ != '{' && *p_ != '}' && *p_ != '\\' && *p_ != '\r' &&
                   *p_ != '\n')
                ++p_;
            text(s, p_);
        }
    }
    while (depth_ > 0)
        pop(); // pictures and fonts of a truncated file still count
    flushRun();
    if (replacing_ || insertedBlock_) {
        const ParaState para = top().para;
        if (blockPara_ != para) cursor_.setBlockFormat(blockFormat(para));
    }
    cursor_.endEditBlock();
    return closed ? ReadStatus::Ok : ReadStatus::Truncated;
}

// The state of the innermost group, to change: a group that shared its state with the
// groups around it gets a frame of its own.
State& Parser::mut() {
    Frame& f = stack_.back();
    if (f.shared > 0) {
        --f.shared;
        const State copy = f.state;
        stack_.push_back(Frame{copy, 0});
    }
    return stack_.back().state;
}

// A change that left the group as it was (\b in a bold group) shares the frame again.
void Parser::compactTop() {
    const size_t n = stack_.size();
    if (n < 2 || stack_[n - 1].shared != 0 || !(stack_[n - 1].state == stack_[n - 2].state)) return;
    stack_.pop_back();
    ++stack_.back().shared;
}

void Parser::push() {
    ++depth_;
    const State& cur = top();
    if (cur.starred || cur.pictOwner || cur.pnOwner) {
        State s = cur;
        s.starred = false;
        s.pictOwner = false;
        s.pnOwner = false;
        stack_.push_back(Frame{s, 0});
    } else {
        ++stack_.back().shared;
    }
}

void Parser::pop() {
    if (depth_ == 0) return;
    --depth_;
    Frame& f = stack_.back();
    const bool fontsChanged = f.state.dest == Dest::FontTable;
    if (fontsChanged) commitFont();
    if (f.shared > 0) {
        --f.shared;
    } else {
        if (f.state.pictOwner) finishPicture();
        const bool pnOwner = f.state.pnOwner;
        stack_.pop_back();
        if (pnOwner) finishPn();
    }
    if (fontsChanged) cachedKey_.reset();
}

void Parser::text(const char* s, const char* e) {
    if (ucSkip_ > 0) {
        const qsizetype n = std::min<qsizetype>(ucSkip_, e - s);
        s += n;
        ucSkip_ -= int(n);
    }
    const State& st = top();
    switch (st.dest) {
    case Dest::PnBefore:
    case Dest::PnAfter: {
        QByteArray& t = st.dest == Dest::PnBefore ? pn_.before : pn_.after;
        t.append(s, std::min<qsizetype>(e - s, MaxPnText - t.size()));
        return;
    }
    case Dest::Text:
        if (st.chr.hidden || s == e) return;
        bytes(s, e);
        return;
    case Dest::FontTable:
        for (; s < e; ++s) {
            if (*s == ';')
                commitFont();
            else if (pendingFont_.name.size() < MaxFontName)
                pendingFont_.name.append(*s);
        }
        return;
    case Dest::ColorTable:
        for (; s < e; ++s)
            if (*s == ';') commitColor();
        return;
    case Dest::Picture:
        for (; s < e; ++s) {
            const int v = hexValue(*s);
            if (v < 0) continue;
            if (picture_.hiNibble < 0) {
                picture_.hiNibble = v;
            } else {
                picture_.data.append(char(picture_.hiNibble << 4 | v));
                picture_.hiNibble = -1;
            }
        }
        return;
    case Dest::Skip:
    case Dest::UprAnsi:
    case Dest::Pn:
    case Dest::NestProps:
        return;
    }
}

void Parser::control() {
    if (p_ >= end_) return;
    if (!isLetter(*p_)) {
        symbol(*p_++);
        return;
    }
    const char* nameStart = p_;
    while (p_ < end_ && isLetter(*p_))
        ++p_;
    std::string_view name(nameStart, size_t(p_ - nameStart));
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    if (p_ + 1 < end_ && *p_ == '-' && isDigit(p_[1])) {
        negative = true;
        ++p_;
    }
    while (p_ < end_ && isDigit(*p_)) {
        hasParam = true;
        value = std::min<qint64>(value * 10 + (*p_ - '0'), MaxParam);
        ++p_;
    }
    if (p_ < end_ && *p_ == ' ') ++p_;
    const int param = int(negative ? -value : value);
    if (name.size() > 32) name = {}; // no control word is that long
    word(name, hasParam, param);
    compactTop();
}

void Parser::symbol(char c) {
    if (c == '\'') {
        // The two hex digits belong to the control symbol even when it is skipped.
        int v = -1;
        if (end_ - p_ >= 2) {
            const int hi = hexValue(p_[0]);
            const int lo = hexValue(p_[1]);
            if (hi >= 0 && lo >= 0) {
                v = hi << 4 | lo;
                p_ += 2;
            }
        }
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        if (v < 0) return;
        const State& st = top();
        if (st.dest == Dest::Text && !st.chr.hidden)
            byte(char(v));
        else if (st.dest == Dest::FontTable && pendingFont_.name.size() < MaxFontName)
            pendingFont_.name.append(char(v));
        else if (st.dest == Dest::PnBefore || st.dest == Dest::PnAfter) {
            const char b = char(v);
            text(&b, &b + 1);
        }
        return;
    }
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    const State& st = top();
    if (c == '*') {
        mut().starred = true;
        return;
    }
    if (st.dest == Dest::FontTable && (c == '\\' || c == '{' || c == '}')) {
        if (pendingFont_.name.size() < MaxFontName) pendingFont_.name.append(c);
        return;
    }
    if (st.dest != Dest::Text || st.chr.hidden) return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        byte(c);
        break;
    case '~':
        addChar(0x00A0);
        break;
    case '-':
        addChar(0x00AD);
        break;
    case '_':
        addChar(0x2011);
        break;
    case '\r':
    case '\n':
        paragraph();
        break;
    case '\t':
        addChar('\t');
        break;
    default:
        break; // \| \: and unknown symbols
    }
}

void Parser::word(std::string_view name, bool hasParam, int param) {
    const auto& map = keywords();
    const auto it = map.find(name);
    const Keyword k = it == map.end() ? Keyword{Kw::Unknown} : it->second;

    if (k.kw == Kw::Bin) {
        // The data after \bin is never RTF, wherever it stands and whether skipped or not.
        const qsizetype n = std::min<qsizetype>(std::max(param, 0), end_ - p_);
        const char* data = p_;
        p_ += n;
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        if (top().dest == Dest::Picture) picture_.data.append(data, n);
        return;
    }
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }

    if (top().starred) {
        State& st = mut();
        st.starred = false;
        // Of the optional destinations we know, \shppict holds the picture to show, \ud
        // the Unicode half of \upr, \pn a list label and \nesttableprops the row end of
        // a nested table; every other one is skipped whole.
        if (name != "shppict" && k.kw != Kw::Ud && k.kw != Kw::Pn && k.kw != Kw::NestProps) {
            st.dest = Dest::Skip;
            return;
        }
    }
    if (top().dest == Dest::Skip || k.kw == Kw::Unknown) return;
    State& st = mut();

    const bool on = !hasParam || param != 0;
    switch (k.kw) {
    case Kw::Unknown:
        return;
    case Kw::Ansi:
        docCodePage_ = 1252;
        return;
    case Kw::Mac:
        docCodePage_ = 10000;
        return;
    case Kw::Pc:
        docCodePage_ = 437;
        return;
    case Kw::Pca:
        docCodePage_ = 850;
        return;
    case Kw::AnsiCpg:
        if (param > 0) docCodePage_ = param;
        return;
    case Kw::Deff:
        deff_ = std::max(param, 0);
        cachedKey_.reset();
        return;
    case Kw::FontTable:
        pendingFont_ = {};
        st.dest = Dest::FontTable;
        return;
    case Kw::ColorTable:
        red_ = green_ = blue_ = -1;
        st.dest = Dest::ColorTable;
        return;
    case Kw::SkipDest:
        st.dest = Dest::Skip;
        return;
    case Kw::Pict:
        picture_ = {};
        picture_.inText = st.dest == Dest::Text && !st.chr.hidden;
        st.dest = Dest::Picture;
        st.pictOwner = true;
        return;
    case Kw::Upr:
        st.uprOuter = st.dest;
        st.dest = Dest::UprAnsi;
        return;
    case Kw::Ud:
        if (st.dest == Dest::UprAnsi) st.dest = st.uprOuter;
        return;
    case Kw::Pn:
        if (st.dest != Dest::Text || st.chr.hidden) {
            st.dest = Dest::Skip;
            return;
        }
        pn_ = {};
        st.dest = Dest::Pn;
        st.pnOwner = true;
        return;
    case Kw::NestProps:
        st.dest = st.dest == Dest::Text ? Dest::NestProps : Dest::Skip;
        return;
    default:
        break;
    }

    if (st.dest == Dest::Pn || st.dest == Dest::PnBefore || st.dest == Dest::PnAfter) {
        switch (k.kw) {
        case Kw::PnTxtB:
            st.dest = Dest::PnBefore;
            break;
        case Kw::PnTxtA:
            st.dest = Dest::PnAfter;
            break;
        case Kw::PnLevel:
            pn_.kind = PnLabel::Numbered;
            break;
        case Kw::PnBullet:
            pn_.kind = PnLabel::Bullet;
            break;
        case Kw::PnCont:
            pn_.kind = PnLabel::None;
            break;
        case Kw::PnF:
            pn_.font = std::max(param, 0);
            break;
        case Kw::PnStart:
            pn_.start = std::clamp(param, 0, 32767);
            break;
        case Kw::PnStyle:
            pn_.style = k.ch;
            break;
        default:
            break;
        }
        return;
    }
    if (st.dest == Dest::NestProps) {
        // Its row end is the only part of a nested table written inside its properties.
        if (name == "nestrow") paragraph();
        return;
    }

    if (st.dest == Dest::FontTable) {
        switch (k.kw) {
        case Kw::F:
            if (pendingFont_.number >= 0 && !pendingFont_.name.isEmpty()) commitFont();
            pendingFont_.number = std::max(param, 0);
            break;
        case Kw::FCharset:
            pendingFont_.charset = param;
            break;
        case Kw::Cpg:
            pendingFont_.cpg = param;
            break;
        case Kw::U:
            ucSkip_ = st.uc;
            break;
        default:
            break;
        }
        return;
    }
    if (st.dest == Dest::ColorTable) {
        const int v = std::clamp(param, 0, 255);
        if (k.kw == Kw::Red) red_ = v;
        if (k.kw == Kw::Green) green_ = v;
        if (k.kw == Kw::Blue) blue_ = v;
        return;
    }
    if (st.dest == Dest::Picture) {
        switch (k.kw) {
        case Kw::PngBlip:
            picture_.kind = Picture::Png;
            break;
        case Kw::JpegBlip:
            picture_.kind = Picture::Jpeg;
            break;
        case Kw::OtherBlip:
            picture_.kind = Picture::Other;
            break;
        case Kw::PicWGoal:
            picture_.wGoal = std::clamp(param, 0, MaxTwips);
            break;
        case Kw::PicHGoal:
            picture_.hGoal = std::clamp(param, 0, MaxTwips);
            break;
        case Kw::PicScaleX:
            picture_.scaleX = std::clamp(param, 1, 1000);
            break;
        case Kw::PicScaleY:
            picture_.scaleY = std::clamp(param, 1, 1000);
            break;
        default:
            break;
        }
        return;
    }
    if (st.dest == Dest::UprAnsi) return;

    CharState& chr = st.chr;
    ParaState& para = st.para;
    switch (k.kw) {
    case Kw::Plain:
        chr = CharState{};
        break;
    case Kw::F:
        chr.font = std::max(param, 0);
        break;
    case Kw::B:
        chr.bold = on;
        break;
    case Kw::I:
        chr.italic = on;
        break;
    case Kw::Ul:
        chr.underline = on;
        break;
    case Kw::UlNone:
        chr.underline = false;
        break;
    case Kw::Strike:
        chr.strike = on;
        break;
    case Kw::Hidden:
        chr.hidden = on;
        break;
    case Kw::Sub:
        chr.vertical = on ? -1 : 0;
        break;
    case Kw::Super:
        chr.vertical = on ? 1 : 0;
        break;
    case Kw::NoSuperSub:
        chr.vertical = 0;
        break;
    case Kw::Fs:
        chr.halfPoints = hasParam && param > 0 ? std::min(std::max(param, 2), MaxHalfPoints) : 24;
        break;
    case Kw::Cf:
        chr.fg = std::max(param, 0);
        break;
    case Kw::Cb:
    case Kw::Highlight:
        chr.bg = std::max(param, 0);
        break;
    case Kw::Pard:
        para = ParaState{};
        break;
    case Kw::Ql:
        para.align = 0;
        break;
    case Kw::Qc:
        para.align = 1;
        break;
    case Kw::Qr:
        para.align = 2;
        break;
    case Kw::Qj:
        para.align = 3;
        break;
    case Kw::Li:
        para.li = std::clamp(param, -MaxTwips, MaxTwips);
        break;
    case Kw::Ri:
        para.ri = std::clamp(param, -MaxTwips, MaxTwips);
        break;
    case Kw::Fi:
        para.fi = std::clamp(param, -MaxTwips, MaxTwips);
        break;
    case Kw::Sb:
        para.sb = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::Sa:
        para.sa = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::Uc:
        st.uc = std::clamp(param, 0, 255);
        break;
    case Kw::U: {
        if (!chr.hidden) {
            int v = param < 0 ? param + 65536 : param;
            if (v < 0 || v > 0xFFFF) v = 0xFFFD;
            addChar(char32_t(v));
        }
        ucSkip_ = st.uc;
        break;
    }
    case Kw::Par:
        if (!chr.hidden) paragraph();
        break;
    case Kw::Line:
        if (!chr.hidden) addChar(0x2028);
        break;
    case Kw::Tab:
    case Kw::Cell:
        if (!chr.hidden) addChar('\t');
        break;
    case Kw::Char:
        if (!chr.hidden) addChar(k.ch);
        break;
    case Kw::Chftn:
        // The automatic number of a footnote; the one inside the footnote is skipped
        // with it.
        if (!chr.hidden) addText(QString::number(++footnotes_));
        break;
    case Kw::ListText:
        // A paragraph's list label as text, written beside its \pn definition.
        listTextInBlock_ = true;
        if (pnLabelInBlock_) st.dest = Dest::Skip;
        break;
    default:
        break;
    }
}

QString numberText(int n, char16_t style) {
    if (style == 'd' || n <= 0) return QString::number(n);
    if (style == 'A' || style == 'a') {
        QString s; // A..Z, then AA, BB, ... as word processors count on
        const int repeat = (n - 1) / 26 + 1;
        s.fill(QChar(char16_t(style + (n - 1) % 26)), std::min(repeat, 64));
        return s;
    }
    static const std::pair<int, const char*> romans[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    QString s;
    for (const auto& [value, digits] : romans) {
        for (; n >= value; n -= value)
            s += QLatin1String(digits);
    }
    return style == 'i' ? s.toLower() : s;
}

void Parser::finishPn() {
    const PnLabel pn = std::move(pn_);
    pn_ = {};
    if (pn.kind == PnLabel::Numbered)
        pnNumber_ = pnPrevNumber_ > 0 ? pnPrevNumber_ + 1 : std::max(pn.start, 1);
    const State& st = top();
    if (pn.kind == PnLabel::None || listTextInBlock_ || pnLabelInBlock_ || st.dest != Dest::Text ||
        st.chr.hidden)
        return;
    CharState labelChr = st.chr;
    if (pn.font >= 0) labelChr.font = pn.font;
    const int cp = codePageOf(labelChr);
    QString label = decodeCodePage(pn.before, cp);
    if (pn.kind == PnLabel::Numbered) label += numberText(pnNumber_, pn.style);
    label += decodeCodePage(pn.after, cp);
    if (label.isEmpty()) return;
    addText(label);
    addChar('\t');
    pnLabelInBlock_ = true;
}

void Parser::addText(QStringView text) {
    for (QChar c : text)
        addChar(c.unicode());
}

int Parser::codePageOf(const CharState& chr) const {
    const auto it = fonts_.constFind(chr.font >= 0 ? chr.font : deff_);
    if (it != fonts_.constEnd() && it->codePage != 0) return it->codePage;
    return docCodePage_;
}

void Parser::byte(char b) {
    bytes(&b, &b + 1);
}

void Parser::bytes(const char* s, const char* e) {
    const CharState& chr = top().chr;
    if (!(chr == runChar_)) {
        flushRun();
        runChar_ = chr;
    }
    const int cp = codePageOf(chr);
    if (cp != bytesCodePage_) {
        flushBytes();
        bytesCodePage_ = cp;
    }
    bytes_.append(s, e - s);
}

void Parser::addChar(char32_t ch) {
    // QTextCursor::insertText would turn these into block or frame boundaries.
    if (ch < 0x20 && ch != '\t') return;
    if (ch == 0x2029) {
        paragraph();
        return;
    }
    if (ch == 0xFDD0 || ch == 0xFDD1 || ch == 0xFFFC) ch = 0xFFFD;
    const CharState& chr = top().chr;
    if (ch >= 0xF020 && ch <= 0xF0FF) {
        // A symbol font's glyph written as \u, the way Windows numbers it.
        const int cp = codePageOf(chr);
        if (isSymbolCodePage(cp)) ch = symbolChar(cp, uchar(ch - 0xF000));
    }
    if (!(chr == runChar_)) {
        flushRun();
        runChar_ = chr;
    }
    flushBytes();
    run_.append(QChar(char16_t(ch)));
}

void Parser::flushBytes() {
    if (bytes_.isEmpty()) return;
    const QString decoded = decodeCodePage(bytes_, bytesCodePage_);
    bytes_.clear();
    run_.reserve(run_.size() + decoded.size());
    for (QChar c : decoded) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != '\t') continue;
        if (u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC)
            run_.append(QChar::ReplacementCharacter);
        else
            run_.append(c);
    }
}

void Parser::flushRun() {
    flushBytes();
    if (run_.isEmpty()) return;
    // A lone surrogate (a broken \u pair) would confuse every later consumer of the text.
    for (qsizetype i = 0; i < run_.size(); ++i) {
        const QChar c = run_.at(i);
        if (c.isHighSurrogate() && i + 1 < run_.size() && run_.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            run_[i] = QChar::ReplacementCharacter;
        }
    }
    cursor_.insertText(run_, charFormat(runChar_));
    run_.clear();
    blockHasText_ = true;
}

void Parser::paragraph() {
    flushRun();
    const State& st = top();
    if (blockPara_ != st.para) cursor_.setBlockFormat(blockFormat(st.para));
    const QTextCharFormat chr = charFormat(st.chr);
    // The paragraph mark takes the character format in force at \par; only an empty
    // paragraph shows it (as its height), so only there is it worth an edit.
    if (!blockHasText_) cursor_.setBlockCharFormat(chr);
    blockHasText_ = false;
    cursor_.insertBlock(blockFormat(st.para), chr);
    blockPara_ = st.para;
    insertedBlock_ = true;
    listTextInBlock_ = false;
    pnLabelInBlock_ = false;
    pnPrevNumber_ = pnNumber_;
    pnNumber_ = 0;
}

void Parser::commitFont() {
    PendingFont f = std::move(pendingFont_);
    pendingFont_ = {};
    if (f.number < 0 || fonts_.size() >= limits_.maxFonts) return;
    Font font;
    font.codePage = f.cpg > 0 ? f.cpg : (f.charset >= 0 ? codePageOfCharset(f.charset) : 0);
    const int nameCodePage = isSymbolCodePage(font.codePage) ? 1252 : font.codePage;
    font.name = decodeCodePage(f.name, nameCodePage != 0 ? nameCodePage : docCodePage_).trimmed();
    if (font.codePage == SymbolCodePage) font.codePage = symbolCodePageOfFont(font.name);
    fonts_.insert(f.number, font);
    cachedKey_.reset();
}

void Parser::commitColor() {
    if (int(colors_.size()) < limits_.maxColors) {
        if (red_ < 0 && green_ < 0 && blue_ < 0)
            colors_.emplace_back(); // "auto": the text's default colour
        else
            colors_.emplace_back(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0));
    }
    red_ = green_ = blue_ = -1;
    cachedKey_.reset();
}

QColor Parser::color(int index) const {
    if (index < 0 || index >= int(colors_.size())) return {};
    return colors_[size_t(index)];
}

void Parser::finishPicture() {
    Picture pic = std::move(picture_);
    picture_ = {};
    if (!pic.inText || pic.data.isEmpty()) return;
    if (pic.kind != Picture::Png && pic.kind != Picture::Jpeg) return;
    // The data decides, not the tag: the writer keeps the bytes and sniffs them the same way.
    const char* format = imageFormatOf(pic.data);
    if (!format) return;
    QBuffer buffer(&pic.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return;
    if (qint64(size.width()) * size.height() > limits_.maxImagePixels) return;
    const double w = pic.wGoal > 0 ? pic.wGoal / 15.0 : size.width();
    const double h = pic.hGoal > 0 ? pic.hGoal / 15.0 : size.height();
    // Within what a \picwgoal can say, so that a written picture reads back the same.
    const double maxPixels = MaxTwips / 15.0;
    const QString name = QStringLiteral("rtf-image:%1").arg(imageCounter.fetch_add(1));
    QTextDocument* doc = cursor_.document();
    doc->addResource(QTextDocument::ImageResource, QUrl(name), pic.data);
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(std::clamp(w * pic.scaleX / 100.0, 1.0, maxPixels));
    image.setHeight(std::clamp(h * pic.scaleY / 100.0, 1.0, maxPixels));
    flushRun();
    cursor_.insertImage(image);
    blockHasText_ = true;
}

QTextCharFormat Parser::charFormat(const CharState& chr) {
    if (cachedKey_ && *cachedKey_ == chr) return cachedFormat_;
    QTextCharFormat f;
    const auto it = fonts_.constFind(chr.font >= 0 ? chr.font : deff_);
    if (it != fonts_.constEnd() && !it->name.isEmpty()) f.setFontFamilies(QStringList{it->name});
    f.setFontPointSize(chr.halfPoints / 2.0);
    f.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chr.italic);
    f.setFontUnderline(chr.underline);
    f.setFontStrikeOut(chr.strike);
    if (chr.vertical != 0)
        f.setVerticalAlignment(chr.vertical < 0 ? QTextCharFormat::AlignSubScript
                                                : QTextCharFormat::AlignSuperScript);
    if (const QColor fg = color(chr.fg); fg.isValid()) f.setForeground(fg);
    if (const QColor bg = color(chr.bg); bg.isValid()) f.setBackground(bg);
    cachedKey_ = chr;
    cachedFormat_ = f;
    return f;
}

QTextBlockFormat Parser::blockFormat(const ParaState& para) const {
    QTextBlockFormat f;
    static constexpr Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};
    f.setAlignment(aligns[para.align]);
    // Twips to the document's pixels at 96 dpi: 1440 twips per inch, 96 pixels per inch.
    f.setLeftMargin(para.li / 15.0);
    f.setRightMargin(para.ri / 15.0);
    f.setTextIndent(para.fi / 15.0);
    f.setTopMargin(para.sb / 15.0);
    f.setBottomMargin(para.sa / 15.0);
    return f;
}

qsizetype rtfStart(QByteArrayView bytes) {
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf") ? i : -1;
}

} // namespace

bool looksLikeRtf(QByteArrayView bytes) {
    return rtfStart(bytes) >= 0;
}

ReadStatus read(QByteArrayView rtf, QTextDocument* doc, const ReadLimits& limits) {
    const qsizetype start = rtfStart(rtf);
    if (start < 0) return ReadStatus::NotRtf;
    doc->clear();
    QTextCursor cursor(doc);
    Parser parser(rtf.sliced(start), cursor, limits, true);
    return parser.run();
}

ReadStatus insert(QByteArrayView rtf, QTextCursor& cursor, const ReadLimits& limits) {
    const qsizetype start = rtfStart(rtf);
    if (start < 0) return ReadStatus::NotRtf;
    cursor.removeSelectedText();
    Parser parser(rtf.sliced(start), cursor, limits, false);
    return parser.run();
}

} // namespace rtf
