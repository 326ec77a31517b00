#include "app/navigation/VerseChoice.h"

#include <QFile>
#include <cmath>

#include "text/VerseIndex.h"

namespace {
// As much of the file's start as tells one file from another.
constexpr qint64 IdentityBytes = 64;
} // namespace

quint64 roundIdentity(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return verseround::hashBytes(file.read(IdentityBytes));
}

quint64 dayKey(const QString& path) {
    const std::optional<VerseFileKey> key = verseFileKey(path);
    return key ? key->headTail : 0;
}

std::function<double()> wideRandom(std::function<float()> next, quint64 count) {
    return [next = std::move(next), count] {
        constexpr double Bits24 = 16777216.0;
        const double r = next();
        if (count <= (quint64(1) << 24)) return r;
        return (std::floor(r * Bits24) + next()) / Bits24;
    };
}

quint64 chooseVerse(const VerseRule& rule, RoundStore& rounds, const QString& path, quint64 count,
                    const std::function<double()>& random, bool* dayChosen) {
    if (dayChosen) *dayChosen = false;
    if (count == 0) return 0;
    const quint64 identity = rule.everyOnce ? roundIdentity(path) : 0;
    if (rule.day) {
        const quint64 verse = dayVerse(count, dayKey(path), rule.day->toJulianDay());
        if (dayChosen) *dayChosen = true;
        if (rule.everyOnce) noteVerseShown(rounds, path, count, verse);
        return verse;
    }
    if (!rule.everyOnce) {
        const auto k = static_cast<quint64>(random() * static_cast<double>(count));
        return k < count ? k : count - 1;
    }
    return rounds.draw(path, count, identity, random).value_or(0);
}

void noteVerseShown(RoundStore& rounds, const QString& path, quint64 count, quint64 verse) {
    rounds.note(path, count, roundIdentity(path), verse);
}
