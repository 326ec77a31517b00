/*
 * Keeps, for one file, the set of verses shown in the current round as a bitset of PerWord (56)
 * bits per 64-bit word, and draws uniformly among the verses not yet shown. A decoded round is
 * first passed through fitted, which adapts it to the file's present count and identity;
 * drawUnshown or noteShown then change it, and encode writes it back. Each stored word carries 8
 * check bits mixed from its bits, its index and the path hash. The 48-byte header ends with a hash
 * of its first 40 bytes, so decode refuses damaged, misplaced or foreign data. dayVerse maps a day
 * number to a verse through a keyed affine permutation.
 */
#include "text/Round.h"
#include "text/Hash.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

namespace verseround {

namespace {
constexpr char Magic[8] = {'T', 'a', 'v', 'R', 'u', 'n', 'd', '2'};
// A round file larger than this is no round file of ours (2^32 verses).
constexpr quint64 MostVerses = quint64(1) << 32;
// The low 56 bits of a word hold verses; the top 8 bits hold the stored check.
constexpr quint64 Mask = (quint64(1) << PerWord) - 1;

using hashing::mix64;

// The bits of word `w` that stand for verses of a file of `count` verses.
quint64 usedBits(quint64 w, quint64 count) {
    // For count 60: word 1 starts at verse 56, n is 4, and the mask is 0b1111; word 2 starts at
    // 112 and gets 0.
    const quint64 first = w * PerWord;
    if (first >= count) return 0;
    const quint64 n = std::min<quint64>(PerWord, count - first);
    return n == PerWord ? Mask : (quint64(1) << n) - 1;
}

// Clears the bits past the last verse, so counts stay true.
void trim(Round& r) {
    // Growing adds zero words, so new verses start unshown; shrinking drops whole words, and the
    // mask then clears the bits past the end inside the last word.
    r.bits.resize(wordCount(r.count), 0);
    for (quint64 w = 0; w < r.bits.size(); ++w)
        r.bits[w] &= usedBits(w, r.count);
}
} // namespace

quint64 wordCount(quint64 verses) {
    // Rounds up: 0 verses need 0 words, 57 need 2.
    return (verses + PerWord - 1) / PerWord;
}

quint64 hashBytes(QByteArrayView bytes) {
    return hashing::fnv1a(bytes);
}

bool Round::isShown(quint64 verse) const {
    return verse < count && (bits[verse / PerWord] >> (verse % PerWord)) & 1;
}

void Round::markShown(quint64 verse) {
    if (verse < count) bits[verse / PerWord] |= quint64(1) << (verse % PerWord);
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
    r.bits.assign(wordCount(count), 0);
    return r;
}

Round fitted(const std::optional<Round>& stored, quint64 count, quint64 identity) {
    if (!stored || stored->identity != identity) return fresh(count, identity);
    Round r = *stored;
    r.count = count;
    trim(r);
    // last must stay below count, the same rule decodeHeader enforces.
    if (r.last >= 0 && static_cast<quint64>(r.last) >= count) r.last = -1;
    return r;
}

quint64 pickBelow(quint64 n, const std::function<double()>& random) {
    const auto k = static_cast<quint64>(random() * static_cast<double>(n));
    // random() * n can round up to n when random() is close to 1 and n is large, so k is clamped
    // to n - 1.
    return k < n ? k : n - 1;
}

std::optional<quint64> drawUnshown(Round& r, const std::function<double()>& random) {
    if (r.count == 0) return std::nullopt;
    quint64 unshown = r.count - r.shownCount();
    if (unshown == 0) {
        // A new round, which does not open with the verse just shown.
        std::fill(r.bits.begin(), r.bits.end(), 0);
        // With a single verse it stays unmarked; marking it would leave no unshown verse to pick.
        if (r.last >= 0 && r.count > 1) r.markShown(static_cast<quint64>(r.last));
        unshown = r.count - r.shownCount();
    }
    quint64 k = pickBelow(unshown, random);
    // The k-th verse not yet shown: whole words first, then bits.
    for (quint64 w = 0; w < r.bits.size(); ++w) {
        // Unshown bits that also lie within count.
        quint64 free = ~r.bits[w] & usedBits(w, r.count);
        const auto n = static_cast<quint64>(std::popcount(free));
        if (k >= n) {
            k -= n;
            continue;
        }
        // Each step clears the lowest set bit. For free 0b10110 and k 1 this leaves 0b10100, and
        // countr_zero gives bit 2.
        for (; k > 0; --k)
            free &= free - 1;
        const quint64 verse = w * PerWord + static_cast<quint64>(std::countr_zero(free));
        r.markShown(verse);
        r.last = static_cast<qint64>(verse);
        return verse;
    }
    return std::nullopt;
}

void noteShown(Round& r, quint64 verse) {
    if (verse >= r.count) return;
    r.markShown(verse);
    r.last = static_cast<qint64>(verse);
}

QByteArray encodeHeader(const Header& h, quint64 pathHash) {
    QByteArray bytes(HeaderSize, '\0');
    char* d = bytes.data();
    std::memcpy(d, Magic, 8);
    qToLittleEndian<quint64>(pathHash, d + 8);
    qToLittleEndian<quint64>(h.count, d + 16);
    qToLittleEndian<quint64>(h.identity, d + 24);
    qToLittleEndian<qint64>(h.last, d + 32);
    // The checksum covers the magic, the path hash and the three fields.
    qToLittleEndian<quint64>(hashBytes(QByteArrayView(d, 40)), d + 40);
    return bytes;
}

std::optional<Header> decodeHeader(QByteArrayView bytes, quint64 pathHash) {
    if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), Magic, 8) != 0) return std::nullopt;
    const char* d = bytes.data();
    if (qFromLittleEndian<quint64>(d + 40) != hashBytes(QByteArrayView(d, 40))) return std::nullopt;
    if (qFromLittleEndian<quint64>(d + 8) != pathHash) return std::nullopt;
    Header h;
    h.count = qFromLittleEndian<quint64>(d + 16);
    h.identity = qFromLittleEndian<quint64>(d + 24);
    h.last = qFromLittleEndian<qint64>(d + 32);
    // last must lie in [-1, count), and count is at most 2^32.
    if (h.count > MostVerses || h.last < -1 || h.last >= static_cast<qint64>(h.count))
        return std::nullopt;
    return h;
}

quint64 encodeWord(quint64 bits, quint64 number, quint64 pathHash) {
    // mix64 chains number and pathHash into the check, so a word moved to another index or file
    // fails. Shifting right by 56 keeps 8 bits of the mix.
    const quint64 check = mix64((bits & Mask) ^ mix64(number ^ mix64(pathHash))) >> PerWord;
    return (bits & Mask) | (check << PerWord);
}

std::optional<quint64> decodeWord(quint64 stored, quint64 number, quint64 pathHash) {
    // Re-encoding the low 56 bits must reproduce the stored check bits exactly.
    if (encodeWord(stored, number, pathHash) != stored) return std::nullopt;
    return stored & Mask;
}

QByteArray encode(const Round& r, quint64 pathHash) {
    QByteArray bytes = encodeHeader(Header{r.count, r.identity, r.last}, pathHash);
    bytes.resize(HeaderSize + static_cast<qsizetype>(r.bits.size()) * 8);
    char* d = bytes.data() + HeaderSize;
    for (size_t i = 0; i < r.bits.size(); ++i)
        qToLittleEndian<quint64>(encodeWord(r.bits[i], i, pathHash), d + 8 * i);
    return bytes;
}

std::optional<Round> decode(QByteArrayView bytes, quint64 pathHash) {
    const std::optional<Header> h = decodeHeader(bytes, pathHash);
    if (!h) return std::nullopt;
    // The byte size must be exactly the header plus one word per 56 verses.
    if (static_cast<quint64>(bytes.size()) != HeaderSize + wordCount(h->count) * 8)
        return std::nullopt;
    Round r;
    r.count = h->count;
    r.identity = h->identity;
    r.last = h->last;
    r.bits.resize(wordCount(r.count));
    const char* d = bytes.data() + HeaderSize;
    for (size_t i = 0; i < r.bits.size(); ++i) {
        const std::optional<quint64> w =
            decodeWord(qFromLittleEndian<quint64>(d + 8 * i), i, pathHash);
        // Set bits past count are refused, so shownCount stays true.
        if (!w || (*w & ~usedBits(i, r.count))) return std::nullopt;
        r.bits[i] = *w;
    }
    return r;
}

} // namespace verseround

quint64 dayVerse(quint64 count, quint64 fileKey, qint64 day) {
    if (count <= 1) return 0;
    // An affine map k -> a k + b (mod count) with a prime to count is a permutation.
    char keyBytes[8];
    qToLittleEndian<quint64>(fileKey, keyBytes);
    const quint64 key = verseround::hashBytes(QByteArrayView(keyBytes, 8));
    // a lies in [1, count-1] and steps up, wrapping to 1, until it is coprime to count. The loop
    // ends because 1 is coprime to every count. For count 10 and a 4: 5, 6, then 7.
    quint64 a = 1 + (key % (count - 1));
    while (std::gcd(a, count) != 1)
        a = a + 1 < count ? a + 1 : 1;
    const quint64 b = (key >> 17) % count;
    const auto n = static_cast<qint64>(count);
    // The double modulo maps a negative day into range: day -3 with n 7 gives -3, then 4.
    const auto k = static_cast<quint64>(((day % n) + n) % n);
    // The 128-bit product keeps a * k from overflowing 64 bits.
    return static_cast<quint64>((static_cast<unsigned __int128>(a) * k + b) % count);
}
