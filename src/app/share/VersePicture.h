#pragma once
// The verse as a picture: "Als Bild kopieren" puts it on the clipboard, "Als Bild
// speichern..." writes it to a PNG file chosen in the save dialog. The picture is what
// the window shows of the verse, drawn anew at twice the screen's pixel density: the
// text window's verse area (its mark, heading and text view on their white ground), or
// the HTML page on its stationery.
#include <QByteArray>
#include <QImage>

#include "app/FrmTipView.h"
#include "platform/Services.h"

class VersePicture {
  public:
    VersePicture(IFrmTipView& view, const Paths& paths, IBrowserView& browser,
                 IClipboard& clipboard, IDialogs& dialogs);

    void mnuAlsBild_Click();
    void mnuAlsBildSpeichern_Click();

    // How many times the screen's pixel density the picture is drawn at.
    static constexpr qreal Density = 2.0;
    QImage picture();
    static QByteArray pngBytes(const QImage& image);

  private:
    IFrmTipView& m_view;
    const Paths& m_paths;
    IBrowserView& m_browser;
    IClipboard& m_clipboard;
    IDialogs& m_dialogs;
};
