#pragma once
#include <QString>

class QImage;

// The clipboard: each put replaces its whole content by one format.
class IClipboard {
  public:
    virtual ~IClipboard() = default;
    virtual void setText(const QString& text) = 0;
    // RTF only (text/rtf and application/rtf), no plain-text form.
    virtual void setRtf(const QString& rtf) = 0;
    // A picture, offered as PNG (image/png) and as an image for Qt programs.
    virtual void setImage(const QImage& picture) = 0;
};
