#pragma once
// The RTF reader's parser, private to the rtf library. One parser reads one document; its
// work is spread over several files by what it does:
//   RtfTokenizer.cpp       the byte loop, control words and symbols, the group/state stack
//   RtfControlWords.cpp    what each control word does to the state and the destinations
//   RtfDestinations.cpp    font and colour tables, pictures, list labels, footnote numbers
//   RtfDocumentBuilder.cpp text runs, paragraphs and their formats into the document
#include "rtf/RtfReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QTextCursor;

namespace rtf::reader {

enum class Dest : quint8 {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    UprAnsi,       // the ANSI half of \upr, replaced by its \ud half
    Pn,            // an old-style list label's definition
    PnBefore,      // its text before the number
    PnAfter,       // its text after the number
    Note,          // a footnote or endnote, shown as its number only
    ListTable,     // the list table: the lists and their levels
    ListLevel,     // one level of a list
    LevelText,     // the label text of a level, with its number placeholders
    ListOverrides, // the list override table: which list each \ls number means
};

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
    int ls = 0;   // the list (\ls) the paragraph belongs to, 0: none
    int ilvl = 0; // and its level there
    bool operator==(const ParaState&) const = default;
};

struct State {
    Dest dest = Dest::Text;
    Dest uprOuter = Dest::Text;
    bool starred = false;
    bool pictOwner = false;
    bool pnOwner = false;
    bool noteOwner = false;
    bool listTextOwner = false;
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

// One level of a list of the list table, as far as its label needs it.
struct ListLevel {
    int nfc = 0; // Word's number format: 0 decimal, 23 bullet, 255 none, ...
    int start = 1;
    QString text; // \leveltext: its length, then characters and placeholders 0..8
};

inline constexpr int ListLevels = 9;

struct ListDef {
    int id = 0;
    int levels = 0; // how many of `level` the file defined
    ListLevel level[ListLevels];
};

// Where the paragraph's own label text stands in the document, to be replaced by the
// label of its list.
struct LabelRange {
    int start = -1;
    int end = -1;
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

inline constexpr int MaxHalfPoints = 3276; // 1638 pt, the view's largest size
inline constexpr int MaxTwips = 31680;     // 22 inches: any larger indent is a broken file
inline constexpr qint64 MaxParam = 2147483647;
inline constexpr qsizetype MaxFontName = 256;
inline constexpr qsizetype MaxPnText = 32;
inline constexpr int MaxLists = 1024;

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
    void finishNote();
    void finishListText();
    void finishLabel();
    std::optional<QString> listLabel(const ParaState& para);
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
    int docLanguage_ = 0; // \deflang: a Windows language id
    QHash<int, Font> fonts_;
    PendingFont pendingFont_;
    std::vector<QColor> colors_;
    int red_ = -1, green_ = -1, blue_ = -1;
    Picture picture_;
    int footnotes_ = 0; // footnote numbers shown so far
    int endnotes_ = 0;
    int footnoteStart_ = 1;
    int endnoteStart_ = 1;
    char16_t footnoteStyle_ = 'd';
    char16_t endnoteStyle_ = 'i';
    bool noteIsEndnote_ = false;
    std::vector<ListDef> lists_;
    QHash<int, size_t> listIndex_;                     // \listid -> its place in lists_
    QHash<int, int> listOfOverride_;                   // \ls number -> \listid
    QHash<int, std::array<int, ListLevels>> counters_; // \listid -> numbers shown so far
    int overrideListId_ = 0;
    int levelTextLevel_ = -1; // the level whose \leveltext is being read
    LabelRange label_;        // the label the current paragraph has from the file
    int blockStart_ = 0;      // where the current paragraph starts in the document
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
    // The formats made so far: a verse file switches among a few dozen, thousands of
    // times. Cleared when the font or colour table changes what they would be.
    std::vector<std::pair<CharState, QTextCharFormat>> formatCache_;
    mutable std::vector<std::pair<ParaState, QTextBlockFormat>> blockFormatCache_;
    std::optional<ParaState> blockPara_; // what the current block was given
    bool blockHasText_ = false;
    bool insertedBlock_ = false;
};

} // namespace rtf::reader
