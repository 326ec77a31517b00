#pragma once
#include <QString>

// The clipboard: each put replaces its whole content by one format.
class IClipboard {
  public:
    virtual ~IClipboard() = default;
    virtual void setText(const QString& text) = 0;
    // RTF only (text/rtf and application/rtf), no plain-text form.
    virtual void setRtf(const QString& rtf) = 0;
};
