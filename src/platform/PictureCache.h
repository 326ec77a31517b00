#pragma once
// Large pictures drawn from vector art, kept as raw pixels in the user's cache folder:
// the window's background takes longer to draw than the rest of the start together,
// and it comes out the same every time for the same art, size and pixel density.
#include <QByteArray>
#include <QImage>
#include <QString>

class PictureCache {
  public:
    // `folder` empty: the user's cache folder ($XDG_CACHE_HOME/Tavelin/bilder).
    explicit PictureCache(QString folder = {});

    // The picture stored under `key`, or a null image when there is none or the file
    // is not exactly what this cache writes.
    QImage read(const QByteArray& key) const;
    // Stores the picture; a failure only means the next start draws it again.
    void write(const QByteArray& key, const QImage& picture) const;

    QString folder() const { return m_folder; }

  private:
    QString fileFor(const QByteArray& key) const;
    QString m_folder;
};
