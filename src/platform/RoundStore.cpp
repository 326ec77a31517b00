#include "platform/RoundStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/FileServices.h"

namespace {
// The lock of one round: an exclusive flock held for the life of the object. The
// kernel lets go of it when the process ends, however it ends.
class RoundLock {
  public:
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
} // namespace

quint64 RoundStore::pathHash(const QString& verseFile) {
    return verseround::hashBytes(QFileInfo(verseFile).absoluteFilePath().toUtf8());
}

QString RoundStore::fileFor(const QString& verseFile) const {
    return m_folder + u'/' + QString::number(pathHash(verseFile), 16) + QStringLiteral(".runde");
}

bool RoundStore::update(const QString& verseFile,
                        const std::function<void(std::optional<verseround::Round>&)>& change) {
    std::optional<verseround::Round> stored;
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        change(stored);
        return false;
    }
    const QString file = fileFor(verseFile);
    const RoundLock lock(file + QStringLiteral(".lock"));
    const quint64 hash = pathHash(verseFile);
    QFile in(file);
    // A round file is small: one bit per verse. Anything far larger is not ours.
    constexpr qint64 Largest = 64 + (qint64(1) << 29);
    if (in.open(QIODevice::ReadOnly) && in.size() <= Largest)
        stored = verseround::decode(in.readAll(), hash);
    in.close();
    change(stored);
    if (!stored || !lock.held()) return false;
    return Files::writeFileAtomically(file, verseround::encode(*stored, hash));
}
