#pragma once
// Text encodings of the files the program reads and writes. Code pages go through
// Qt's ICU-backed converters; Windows-1252 is not Latin-1 (0x80-0x9F hold €, „, “ ...).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Encoding {
bool hasUtf8Bom(QByteArrayView bytes);
bool isValidUtf8(QByteArrayView bytes);
// The first byte from p on that is not ASCII, or end.
const unsigned char* nextNonAscii(const unsigned char* p, const unsigned char* end);
// The length of `bytes` without a multi-byte sequence that the end cuts short, for a
// sample taken from the start of a longer file.
qsizetype completeUtf8Length(QByteArrayView bytes);
// How many bytes at the start continue a UTF-8 character begun before (0x80-0xBF, at
// most three): where a piece cut out of UTF-8 text at a byte position really begins.
qsizetype leadingContinuationBytes(QByteArrayView bytes);
QString fromWindows1252(QByteArrayView bytes);
// Characters that Windows-1252 cannot hold become '?'; *lossless tells whether any did.
QByteArray toWindows1252(QStringView text, bool* lossless = nullptr);
// A text file's content: UTF-8 when it starts with a byte-order mark (which is
// dropped) or is valid UTF-8, otherwise Windows-1252.
QString decodeText(QByteArrayView bytes);
// Any code page by its Windows number (1252, 1251, 932 ...); nullopt-like empty
// result with *ok = false when no converter exists for it.
QString fromCodePage(QByteArrayView bytes, int codePage, bool* ok = nullptr);
} // namespace Encoding
