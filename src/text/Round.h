#pragma once
// A round of "every verse once": which verses of a file have been shown since the
// round began, and the draw among those not yet shown.
//
// The stored form: a header (the path's hash, the count of verses, the identity of the
// file, the verse shown last, a checksum of itself), then one 64-bit word per 56
// verses: 56 bits of the round and 8 bits that check them (against the word's place and
// the path), so that a draw can read and write a single word and still find out when it
// is damaged. A 13-million-verse file needs 1.9 MB; a damaged or foreign file starts a
// new round instead of misleading one.
#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <optional>
#include <vector>

namespace verseround {

constexpr quint64 PerWord = 56;
constexpr qsizetype HeaderSize = 48;

struct Round {
    quint64 count = 0;         // verses of the file when the round was last drawn from
    quint64 identity = 0;      // what the file's start looked like: another value, another file
    qint64 last = -1;          // the verse shown last (from 0), -1 for none
    std::vector<quint64> bits; // PerWord verses a word

    bool isShown(quint64 verse) const;
    void markShown(quint64 verse);
    quint64 shownCount() const;
};

quint64 wordCount(quint64 verses);

// A new round of `count` verses, none shown.
Round fresh(quint64 count, quint64 identity);
// The stored round fitted to the file as it is now: the same file (same identity) keeps
// what was shown, verses added are not yet shown, verses past the new end leave the
// round; another file, or no stored round, starts a new one.
Round fitted(const std::optional<Round>& stored, quint64 count, quint64 identity);

// Draws a verse not yet shown, uniformly, marks it shown and remembers it as the last.
// When every verse has been shown a new round begins, which does not begin with the
// verse shown last (unless the file has only one). `random` gives numbers in [0, 1).
// Nothing for a file without verses.
std::optional<quint64> drawUnshown(Round& round, const std::function<double()>& random);
// Marks a verse shown by other ways than a draw (a step), as the last one.
void noteShown(Round& round, quint64 verse);
// A uniform number below n from one draw of `random`.
quint64 pickBelow(quint64 n, const std::function<double()>& random);

// The stored header and words.
struct Header {
    quint64 count = 0;
    quint64 identity = 0;
    qint64 last = -1;
};
QByteArray encodeHeader(const Header& header, quint64 pathHash);
std::optional<Header> decodeHeader(QByteArrayView bytes, quint64 pathHash);
quint64 encodeWord(quint64 bits, quint64 number, quint64 pathHash);
// The round's bits of a stored word; nothing when it is damaged or of another place.
std::optional<quint64> decodeWord(quint64 stored, quint64 number, quint64 pathHash);

QByteArray encode(const Round& round, quint64 pathHash);
// Nothing when the bytes are damaged, of another format or of another path.
std::optional<Round> decode(QByteArrayView bytes, quint64 pathHash);

// FNV-1a, for the identity and the path hash.
quint64 hashBytes(QByteArrayView bytes);

} // namespace verseround

// The verse of the day: a fixed permutation of the `count` verses of a file, keyed by
// the file's content (`fileKey`), taken at the day's number (a Julian day). Over any
// `count` consecutive days each verse is the day's verse once.
quint64 dayVerse(quint64 count, quint64 fileKey, qint64 day);
