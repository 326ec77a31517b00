#pragma once
// An image control: shows one of the program's pictures by its number, unstretched
// (the control takes the picture's size) or stretched to its bounds. Pictures are
// vector art rendered at the screen's pixel density, so they stay crisp on HiDPI.
#include <QPixmap>
#include <QString>
#include <QWidget>

class ImageControl : public QWidget {
    Q_OBJECT
  public:
    ImageControl(const QString& name, bool stretch, QWidget* parent);

    // Loads picture `number`; false (and the old picture kept) when it cannot be loaded.
    bool loadPicture(int number);
    int pictureNumber() const { return m_number; }
    // The picture's own size in twips (0 x 0 before any picture).
    QSize pictureSizeTwips() const;

    static QString picturePath(int number);

  signals:
    void clicked();
    void hovered();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    bool m_stretch;
    int m_number = 0;
    QSize m_pictureSize; // pixels
    QString m_path;
    QPixmap m_cache;
};
