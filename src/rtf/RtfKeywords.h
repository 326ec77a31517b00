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

// Every control word the reader knows, by name.
const std::unordered_map<std::string_view, Keyword>& keywords();

} // namespace rtf::reader
