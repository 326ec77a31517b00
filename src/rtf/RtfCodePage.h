#pragma once
// Code page conversion for the RTF reader and writer. Code pages go through Qt's
// ICU-backed QStringDecoder; the only tables here are those ICU has no converter for:
// the glyphs of the symbol fonts and the few letters Mac Icelandic moves.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace rtf {

// Windows or Mac code page of an RTF \fcharset value; 0 when the charset names no code
// page of its own (the document's \ansicpg applies), SymbolCodePage for \fcharset2.
int codePageOfCharset(int charset);

// Symbol fonts carry glyph numbers, not characters of any code page. Windows shows them
// as U+F000 + byte; for the two symbol fonts every word processor offers, the glyphs
// have a meaning in Unicode and are read as that, any other shows as Windows shows it.
inline constexpr int SymbolCodePage = -2;     // a symbol font of unknown glyphs
inline constexpr int SymbolFontCodePage = -3; // the font "Symbol"
inline constexpr int WingdingsCodePage = -4;  // the font "Wingdings"

inline constexpr bool isSymbolCodePage(int codePage) {
    return codePage <= SymbolCodePage && codePage >= WingdingsCodePage;
}

// The symbol code page of a \fcharset2 font by its name.
int symbolCodePageOfFont(QStringView name);

// The character a symbol font's glyph stands for; U+F000 + glyph where it has none.
char16_t symbolChar(int codePage, uchar glyph);

// Bytes of the given Windows or Mac code page (or symbol code page) as text. Unknown code pages
// fall back to Windows-1252, so a file never loses its text for an exotic \cpg.
QString decodeCodePage(QByteArrayView bytes, int codePage);

// For Windows-1252: the character decodeCodePage gives for each byte (256 of them), as
// it gives them for bytes in a row; nullptr for other code pages.
const char16_t* singleByteTable(int codePage);

// The Windows-1252 byte of a character, or -1 when the code page has none for it.
int windows1252Byte(char16_t ch);

// Text as Windows-1252 bytes; characters without a byte become '?'.
QByteArray toWindows1252(QStringView text);

// "png" or "jpeg" by the data's signature, nullptr for anything else. Only these two
// picture kinds are shown and written.
const char* imageFormatOf(QByteArrayView data);

} // namespace rtf
