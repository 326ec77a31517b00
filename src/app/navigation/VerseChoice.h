#pragma once
// Which verse a draw shows when "Jeder Vers einmal" or "Vers des Tages" is on: a
// verse of the round not yet shown, or the day's verse. Verses are numbered from 0 in
// file order, over the verse index of the file (the same numbers in both reading modes
// and on the command line), so the window and `tavelin --vers` share one round and
// show the same verse of the day.
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/RoundStore.h"

// What the file's start looks like: a file that only grew or shrank at its end keeps
// its round, another file starts a new one.
quint64 roundIdentity(const QString& path);
// The key of the day's permutation: the file's content (size and the hash of its ends),
// the same on every computer.
quint64 dayKey(const QString& path);

struct VerseRule {
    bool everyOnce = false;
    std::optional<QDate> day; // the day whose verse is due, when it is
};

// Numbers in [0, 1) fine enough to reach each of `count` verses, from a generator of
// floats (24 bits): two of them for more than 2^24 verses.
std::function<double()> wideRandom(std::function<float()> next, quint64 count);

// Chooses among `count` verses of `path` by the rule, and keeps the round up to date.
// `dayChosen` is set when the day's verse was chosen.
quint64 chooseVerse(const VerseRule& rule, RoundStore& rounds, const QString& path, quint64 count,
                    const std::function<double()>& random, bool* dayChosen = nullptr);
// A verse shown by a step: it counts as shown in the round.
void noteVerseShown(RoundStore& rounds, const QString& path, quint64 count, quint64 verse);
