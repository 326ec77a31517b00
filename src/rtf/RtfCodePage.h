#pragma once
// Code page conversion for the RTF reader and writer. All conversions go through Qt's
// ICU-backed QStringDecoder; nothing here holds a character table of its own.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace rtf {

// Windows code page of an RTF \fcharset value; 0 when the charset names no code page
// of its own (the document's \ansicpg applies), SymbolCodePage for \fcharset2.
int codePageOfCharset(int charset);

// Symbol fonts carry glyph numbers, not characters of any code page; Windows shows
// them as U+F000 + byte, and so do we.
inline constexpr int SymbolCodePage = -2;

// Bytes of the given Windows code page as text. Unknown code pages fall back to
// Windows-1252, so a file never loses its text for an exotic \cpg.
QString decodeCodePage(QByteArrayView bytes, int codePage);

// The Windows-1252 byte of a character, or -1 when the code page has none for it.
int windows1252Byte(char16_t ch);

// Text as Windows-1252 bytes; characters without a byte become '?'.
QByteArray toWindows1252(QStringView text);

// "png" or "jpeg" by the data's signature, nullptr for anything else. Only these two
// picture kinds are shown and written.
const char* imageFormatOf(QByteArrayView data);

} // namespace rtf
