/*
 * Keeps the shown-verse round of each verse file on disk, one file per verse file, named by the
 * hash of its absolute path. draw and note first take a RoundLock on a ".lock" file beside the
 * round file and keep it until they return. Under that lock they try to change single words
 * through RoundFile: set the verse's bit in its word, then record it as the last verse in the
 * header. When the header does not match the caller's count and identity, or a word read or write
 * fails, they read the whole round with readWhole. verseround::fitted fits that read to the count
 * and identity, and the result is written back atomically.
 */
#include "platform/RoundStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileServices.h"

namespace {

// Verses tried at random before a draw reads the whole round: a draw misses with the
// share of verses shown, so only the last few verses of a round cost the whole read.
constexpr int Tries = 24;

// The lock of one round: an exclusive flock held for the life of the object. The
// kernel lets go of it when the process ends, however it ends.
class RoundLock {
  public:
    // Creates the lock file with owner-only permissions if it is missing, and O_NOFOLLOW refuses a
    // symbolic link there. flock is retried only after a signal interrupts it. Any other failure
    // closes the descriptor and leaves held() false.
    explicit RoundLock(const QString& path) {
        const QByteArray native = QFile::encodeName(path);
        m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~RoundLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RoundLock(const RoundLock&) = delete;
    RoundLock& operator=(const RoundLock&) = delete;
    bool held() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};

// The round file, open for single reads and writes of its header and words.
class RoundFile {
  public:
    // The header is kept only for a regular file whose first HeaderSize bytes decode for this path
    // hash and whose size is exactly the header plus 8 bytes per word for its count. Otherwise
    // header() is empty and the caller reads the whole round.
    RoundFile(const QString& path, quint64 pathHash) : m_pathHash(pathHash) {
        const QByteArray native = QFile::encodeName(path);
        m_fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0) return;
        struct stat st {};
        char head[verseround::HeaderSize];
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) ||
            ::pread(m_fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head))
            return;
        m_header = verseround::decodeHeader(QByteArrayView(head, sizeof head), pathHash);
        if (m_header && static_cast<quint64>(st.st_size) !=
                            verseround::HeaderSize + verseround::wordCount(m_header->count) * 8)
            m_header.reset();
    }
    ~RoundFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RoundFile(const RoundFile&) = delete;
    RoundFile& operator=(const RoundFile&) = delete;

    // The header, when the file is a whole round of ours.
    const std::optional<verseround::Header>& header() const { return m_header; }
    // Word n is 8 little-endian bytes at HeaderSize + n*8, so word 3 starts 24 bytes after the
    // header. A short read gives nothing.
    std::optional<quint64> word(quint64 number) const {
        char bytes[8];
        if (::pread(m_fd, bytes, 8, offsetOf(number)) != 8) return std::nullopt;
        return verseround::decodeWord(qFromLittleEndian<quint64>(bytes), number, m_pathHash);
    }
    bool setWord(quint64 number, quint64 bits) {
        char bytes[8];
        qToLittleEndian<quint64>(verseround::encodeWord(bits, number, m_pathHash), bytes);
        return ::pwrite(m_fd, bytes, 8, offsetOf(number)) == 8;
    }
    // Callers check header() first, because this dereferences m_header. It rewrites the whole
    // header with the new last verse.
    bool setLast(qint64 last) {
        m_header->last = last;
        const QByteArray head = verseround::encodeHeader(*m_header, m_pathHash);
        return ::pwrite(m_fd, head.constData(), static_cast<size_t>(head.size()), 0) == head.size();
    }

  private:
    static off_t offsetOf(quint64 number) {
        return static_cast<off_t>(verseround::HeaderSize + number * 8);
    }
    int m_fd = -1;
    quint64 m_pathHash;
    std::optional<verseround::Header> m_header;
};

std::optional<verseround::Round> readWhole(const QString& file, quint64 pathHash) {
    QFile in(file);
    // A round file holds a bit for each of at most 2^32 verses; anything larger is not ours.
    constexpr qint64 Largest = verseround::HeaderSize + (qint64(1) << 30);
    // A file that cannot be opened or is too large gives nothing, which fitted receives in place
    // of a round.
    if (!in.open(QIODevice::ReadOnly) || in.size() > Largest) return std::nullopt;
    return verseround::decode(in.readAll(), pathHash);
}

} // namespace

quint64 RoundStore::pathHash(const QString& verseFile) {
    return verseround::hashBytes(QFileInfo(verseFile).absoluteFilePath().toUtf8());
}

QString RoundStore::fileFor(const QString& verseFile) const {
    return m_folder + u'/' + QString::number(pathHash(verseFile), 16) + QStringLiteral(".runde");
}

std::optional<quint64> RoundStore::draw(const QString& verseFile, quint64 count, quint64 identity,
                                        const std::function<double()>& random) {
    if (count == 0) return std::nullopt;
    // Without a usable folder the round lives only in memory for this draw, so the draw remembers
    // nothing afterwards.
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        verseround::Round alone = verseround::fresh(count, identity);
        return verseround::drawUnshown(alone, random);
    }
    const QString file = fileFor(verseFile);
    const quint64 hash = pathHash(verseFile);
    // The lock outlives the inner block so that the whole-round rewrite below is also serialized
    // with other processes.
    const RoundLock lock(file + QStringLiteral(".lock"));
    {
        // Scoped so that the round file's descriptor is closed before writeFileAtomically replaces
        // the file.
        RoundFile round(file, hash);
        const auto& header = round.header();
        // Single-word writes happen only under a held lock and a header that matches both count
        // and identity. A file written for another count starts the whole-read path.
        if (lock.held() && header && header->count == count && header->identity == identity) {
            for (int i = 0; i < Tries; ++i) {
                const quint64 verse = verseround::pickBelow(count, random);
                const quint64 w = verse / verseround::PerWord;
                const std::optional<quint64> bits = round.word(w);
                if (!bits) break; // damaged: the whole round is read, and found so
                const quint64 bit = quint64(1) << (verse % verseround::PerWord);
                // A shown verse costs one more try. With 90% of the round shown, all 24 tries miss
                // with a chance of about 0.9^24 ≈ 8%, and only then is the whole round read.
                if (*bits & bit) continue;
                if (round.setWord(w, *bits | bit) && round.setLast(static_cast<qint64>(verse)))
                    return verse;
                // A failed write also falls through to the whole read, which rebuilds the file.
                break;
            }
        }
    }
    verseround::Round now = verseround::fitted(readWhole(file, hash), count, identity);
    const std::optional<quint64> verse = verseround::drawUnshown(now, random);
    // Without the lock the verse is still returned, but the round file is left untouched.
    if (lock.held()) Files::writeFileAtomically(file, verseround::encode(now, hash));
    return verse;
}

void RoundStore::note(const QString& verseFile, quint64 count, quint64 identity, quint64 verse) {
    // A verse outside the count, or no folder, records nothing. Unlike draw, note gives up
    // entirely when the lock cannot be taken.
    if (verse >= count || m_folder.isEmpty() || !QDir().mkpath(m_folder)) return;
    const QString file = fileFor(verseFile);
    const quint64 hash = pathHash(verseFile);
    const RoundLock lock(file + QStringLiteral(".lock"));
    if (!lock.held()) return;
    {
        RoundFile round(file, hash);
        const auto& header = round.header();
        if (header && header->count == count && header->identity == identity) {
            const quint64 w = verse / verseround::PerWord;
            const std::optional<quint64> bits = round.word(w);
            const quint64 bit = quint64(1) << (verse % verseround::PerWord);
            // A word that cannot be read or written sends the note to the whole-round rewrite.
            if (bits && round.setWord(w, *bits | bit) && round.setLast(static_cast<qint64>(verse)))
                return;
        }
    }
    verseround::Round now = verseround::fitted(readWhole(file, hash), count, identity);
    verseround::noteShown(now, verse);
    Files::writeFileAtomically(file, verseround::encode(now, hash));
}
