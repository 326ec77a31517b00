#pragma once
// Showing the current verse (DisplayCurrentTip) and its text size (zoom).
#include <functional>

#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"

class RichTextView;
struct StatusLine;

class VerseDisplay {
  public:
    VerseDisplay(Session& state, Options& options, IFrmTipView& view, const Paths& paths,
                 std::function<void(StatusLine&)> showHtmlPage);

    void DisplayCurrentTip();
    // Text smaller (-1) and larger (+1), each kind of file with its own setting.
    void zoom(int delta);
    void mnuTextStandard_Click();

  private:
    QString scratchRtfPath() const;

    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    RichTextView* m_text1;
    const Paths& m_paths;
    // The HTML window's stretch: the page built around the verse and shown, the status
    // line given its marks.
    std::function<void(StatusLine&)> m_showHtmlPage;
};
