#include "platform/PictureCache.h"
#include "text/Hash.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
constexpr char Magic[] = "TavelinPixels1";
// Larger pictures than any screen holds are not what this cache writes.
constexpr qint32 MaxSide = 16384;
} // namespace

PictureCache::PictureCache(QString folder) : m_folder(std::move(folder)) {
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                   QStringLiteral("/Tavelin/bilder");
}

QString PictureCache::fileFor(const QByteArray& key) const {
    // The name only spreads the keys over files; the whole key is stored in the file
    // and compared on reading, so two keys that share a name never share a picture.
    // FNV-1a: the same in every run, unlike qHash.
    const quint64 name = hashing::fnv1a(key);
    return m_folder + u'/' + QString::number(name, 16) + QStringLiteral(".pixels");
}

QImage PictureCache::read(const QByteArray& key) const {
    QFile file(fileFor(key));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QDataStream in(&file);
    QByteArray magic, storedKey;
    qint32 width = 0, height = 0;
    in >> magic >> storedKey >> width >> height;
    if (in.status() != QDataStream::Ok || magic != Magic || storedKey != key || width <= 0 ||
        height <= 0 || width > MaxSide || height > MaxSide)
        return {};
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return {};
    const qint64 bytes = picture.sizeInBytes();
    if (file.size() - file.pos() != bytes) return {};
    if (file.read(reinterpret_cast<char*>(picture.bits()), bytes) != bytes) return {};
    return picture;
}

void PictureCache::write(const QByteArray& key, const QImage& picture) const {
    if (picture.isNull() || !QDir().mkpath(m_folder)) return;
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QSaveFile file(fileFor(key));
    if (!file.open(QIODevice::WriteOnly)) return;
    QDataStream out(&file);
    out << QByteArray(Magic) << key << qint32(pixels.width()) << qint32(pixels.height());
    out.writeRawData(reinterpret_cast<const char*>(pixels.constBits()),
                     static_cast<int>(pixels.sizeInBytes()));
    if (out.status() == QDataStream::Ok) file.commit();
}
