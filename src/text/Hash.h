#pragma once
// Hashes that are the same in every run and on every computer (unlike qHash): for the
// names of cache files, the checks of stored indexes and rounds, and the day's verse.
#include <QByteArrayView>
#include <QtGlobal>

namespace hashing {

constexpr quint64 Fnv1aStart = 0xcbf29ce484222325ULL;

// FNV-1a over bytes, going on from `hash` so that pieces can be hashed in turn.
inline quint64 fnv1a(QByteArrayView bytes, quint64 hash = Fnv1aStart) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// A 64-bit finaliser whose every output bit depends on every input bit (splitmix64).
inline quint64 mix64(quint64 x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

} // namespace hashing
