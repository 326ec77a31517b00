#pragma once
// A round of "every verse once": which verses of a file have been shown since the
// round began, one bit per verse, and the draw among those not yet shown. The stored
// form is small (a 13-million-verse file needs 1.6 MB) and checks itself, so that a
// damaged or foreign file starts a new round instead of misleading one.
#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <optional>
#include <vector>

namespace verseround {

struct Round {
    quint64 count = 0;    // verses of the file when the round was last drawn from
    quint64 identity = 0; // what the file's start looked like: another value, another file
    qint64 last = -1;     // the verse shown last (from 0), -1 for none
    std::vector<quint64> bits;

    bool isShown(quint64 verse) const;
    void markShown(quint64 verse);
    quint64 shownCount() const;
};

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
