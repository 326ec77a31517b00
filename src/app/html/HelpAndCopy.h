#pragma once
// The help command (the help page of the program folder in the browser view, or a
// short help text when it is missing) and the copy command (the shown text on the
// clipboard: the generated page's source, or the text view's RTF).
#include "app/FrmTipView.h"
#include "platform/Services.h"

class HelpAndCopy {
  public:
    HelpAndCopy(IFrmTipView& view, const Paths& paths, IBrowserView& browser,
                IClipboard& clipboard);

    void mnuHilfe2_Click();
    void mnuKopieren_Click();

  private:
    QString pagePath() const;

    IFrmTipView& m_view;
    const Paths& m_paths;
    IBrowserView& m_browser;
    IClipboard& m_clipboard;
};
