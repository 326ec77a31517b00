#include "text/Round.h"

#include <QtEndian>
#include <bit>
#include <cstring>
#include <numeric>

namespace verseround {

namespace {
constexpr char Magic[8] = {'T', 'a', 'v', 'R', 'u', 'n', 'd', '1'};
constexpr qsizetype HeaderSize = 48; // magic, path hash, count, identity, last, checksum
// A round file larger than this is no round file of ours (2^32 verses).
constexpr quint64 MostVerses = quint64(1) << 32;

quint64 words(quint64 count) {
    return (count + 63) / 64;
}

// Clears the bits past the last verse, so counts stay true.
void trim(Round& r) {
    r.bits.resize(words(r.count), 0);
    if (r.count % 64 && !r.bits.empty()) r.bits.back() &= (quint64(1) << (r.count % 64)) - 1;
}

quint64 pick(quint64 n, const std::function<double()>& random) {
    const auto k = static_cast<quint64>(random() * static_cast<double>(n));
    return k < n ? k : n - 1;
}
} // namespace

quint64 hashBytes(QByteArrayView bytes) {
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

bool Round::isShown(quint64 verse) const {
    return verse < count && (bits[verse / 64] >> (verse % 64)) & 1;
}

void Round::markShown(quint64 verse) {
    if (verse < count) bits[verse / 64] |= quint64(1) << (verse % 64);
}

quint64 Round::shownCount() const {
    quint64 n = 0;
    for (quint64 w : bits)
        n += static_cast<quint64>(std::popcount(w));
    return n;
}

Round fresh(quint64 count, quint64 identity) {
    Round r;
    r.count = count;
    r.identity = identity;
    r.bits.assign(words(count), 0);
    return r;
}

Round fitted(const std::optional<Round>& stored, quint64 count, quint64 identity) {
    if (!stored || stored->identity != identity) return fresh(count, identity);
    Round r = *stored;
    r.count = count;
    trim(r);
    if (r.last >= 0 && static_cast<quint64>(r.last) >= count) r.last = -1;
    return r;
}

std::optional<quint64> drawUnshown(Round& r, const std::function<double()>& random) {
    if (r.count == 0) return std::nullopt;
    quint64 unshown = r.count - r.shownCount();
    if (unshown == 0) {
        // A new round, which does not open with the verse just shown.
        std::fill(r.bits.begin(), r.bits.end(), 0);
        if (r.last >= 0 && r.count > 1) r.markShown(static_cast<quint64>(r.last));
        unshown = r.count - r.shownCount();
    }
    quint64 k = pick(unshown, random);
    // The k-th verse not yet shown: whole words first, then bits.
    for (quint64 w = 0; w < r.bits.size(); ++w) {
        quint64 free = ~r.bits[w];
        if (w == r.bits.size() - 1 && r.count % 64) free &= (quint64(1) << (r.count % 64)) - 1;
        const auto n = static_cast<quint64>(std::popcount(free));
        if (k >= n) {
            k -= n;
            continue;
        }
        for (; k > 0; --k)
            free &= free - 1;
        const quint64 verse = w * 64 + static_cast<quint64>(std::countr_zero(free));
        r.markShown(verse);
        r.last = static_cast<qint64>(verse);
        return verse;
    }
    return std::nullopt;
}

void noteShown(Round& r, quint64 verse) {
    if (verse >= r.count) return;
    // A step onto the last unshown verse ends the round as a draw would.
    r.markShown(verse);
    r.last = static_cast<qint64>(verse);
}

QByteArray encode(const Round& r, quint64 pathHash) {
    QByteArray bytes(HeaderSize + static_cast<qsizetype>(r.bits.size()) * 8, '\0');
    char* d = bytes.data();
    std::memcpy(d, Magic, 8);
    qToLittleEndian<quint64>(pathHash, d + 8);
    qToLittleEndian<quint64>(r.count, d + 16);
    qToLittleEndian<quint64>(r.identity, d + 24);
    qToLittleEndian<qint64>(r.last, d + 32);
    for (size_t i = 0; i < r.bits.size(); ++i)
        qToLittleEndian<quint64>(r.bits[i], d + HeaderSize + 8 * static_cast<qsizetype>(i));
    QByteArray summed = bytes;
    std::memset(summed.data() + 40, 0, 8);
    qToLittleEndian<quint64>(hashBytes(summed), d + 40);
    return bytes;
}

std::optional<Round> decode(QByteArrayView bytes, quint64 pathHash) {
    if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), Magic, 8) != 0) return std::nullopt;
    const char* d = bytes.data();
    Round r;
    if (qFromLittleEndian<quint64>(d + 8) != pathHash) return std::nullopt;
    r.count = qFromLittleEndian<quint64>(d + 16);
    r.identity = qFromLittleEndian<quint64>(d + 24);
    r.last = qFromLittleEndian<qint64>(d + 32);
    if (r.count > MostVerses) return std::nullopt;
    if (static_cast<quint64>(bytes.size()) != HeaderSize + words(r.count) * 8) return std::nullopt;
    QByteArray summed = bytes.toByteArray();
    std::memset(summed.data() + 40, 0, 8);
    if (qFromLittleEndian<quint64>(d + 40) != hashBytes(summed)) return std::nullopt;
    if (r.last < -1 || r.last >= static_cast<qint64>(r.count)) return std::nullopt;
    r.bits.resize(words(r.count));
    for (size_t i = 0; i < r.bits.size(); ++i)
        r.bits[i] = qFromLittleEndian<quint64>(d + HeaderSize + 8 * static_cast<qsizetype>(i));
    const quint64 all = r.bits.empty() ? 0 : r.bits.back();
    trim(r);
    if (!r.bits.empty() && r.bits.back() != all) return std::nullopt; // bits past the end
    return r;
}

} // namespace verseround

quint64 dayVerse(quint64 count, quint64 fileKey, qint64 day) {
    if (count <= 1) return 0;
    // An affine map k -> a k + b (mod count) with a prime to count is a permutation.
    char keyBytes[8];
    qToLittleEndian<quint64>(fileKey, keyBytes);
    const quint64 key = verseround::hashBytes(QByteArrayView(keyBytes, 8));
    quint64 a = 1 + (key % (count - 1));
    while (std::gcd(a, count) != 1)
        a = a + 1 < count ? a + 1 : 1;
    const quint64 b = (key >> 17) % count;
    const auto n = static_cast<qint64>(count);
    const auto k = static_cast<quint64>(((day % n) + n) % n);
    return static_cast<quint64>((static_cast<unsigned __int128>(a) * k + b) % count);
}
