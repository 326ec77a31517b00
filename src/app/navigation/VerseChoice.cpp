#include "app/navigation/VerseChoice.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "text/Hash.h"
#include "text/VerseIndex.h"

namespace {
using hashing::fnv1a;
// As much of the file's start as tells one file from another.
constexpr qint64 IdentityBytes = 64;
// How much of the file's start and end the day's key covers.
constexpr qint64 DayKeyEnds = 4096;

} // namespace

quint64 roundIdentity(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return verseround::hashBytes(file.read(IdentityBytes));
}

quint64 dayKey(const QString& path) {
    // Its own hash, kept as it always was: a new version of the program shows the same
    // verse of the day as the old one did.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    const qint64 size = file.size();
    const qint64 headSize = std::min(size, DayKeyEnds);
    const QByteArray head = file.read(headSize);
    if (head.size() != headSize) return 0;
    quint64 hash = fnv1a(head);
    if (size > headSize) {
        const qint64 tailSize = std::min(size - headSize, DayKeyEnds);
        if (!file.seek(size - tailSize)) return 0;
        const QByteArray tail = file.read(tailSize);
        if (tail.size() != tailSize) return 0;
        hash = fnv1a(tail, hash);
    }
    char sizeBytes[8];
    qToLittleEndian<quint64>(static_cast<quint64>(size), sizeBytes);
    return fnv1a(QByteArrayView(sizeBytes, 8), hash);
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
