#pragma once
// The RTF reader's control words, private to the rtf library: what each word the reader
// knows means to it. Words not in the table are ignored.
#include <string_view>
#include <unordered_map>

#include <QtGlobal>

namespace rtf::reader {

enum class Kw : quint8 {
    Unknown,
    // header and tables
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    DefLang,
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
    // footnotes and endnotes
    Footnote,
    FtnAlt,
    FootnoteStyle,
    EndnoteStyle,
    FootnoteStart,
    EndnoteStart,
    // list labels, old and new style, and nested tables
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
    ListTable,
    List,
    ListId,
    ListLevel,
    LevelNfc,
    LevelStartAt,
    LevelText,
    ListOverrideTable,
    Ls,
    Ilvl,
};

struct Keyword {
    Kw kw;
    char16_t ch = 0; // for Kw::Char; the number style of Kw::PnStyle and the note styles
};

// Every control word the reader knows, by name.
const std::unordered_map<std::string_view, Keyword>& keywords();

} // namespace rtf::reader
