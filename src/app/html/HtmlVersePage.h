#pragma once
// The verse in the HTML window: the generated page Tavelin.htm around the current
// verse, written into the program folder and shown in the browser view.
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"
#include "text/StatusLine.h"

class Stationery;

class HtmlVersePage {
  public:
    HtmlVersePage(Session& state, Options& options, const Paths& paths, IBrowserView& browser,
                  Stationery& stationery);

    // The HTML stretch of DisplayCurrentTip: builds, writes and shows the page, and
    // gives the status line its label, zoom and stationery marks.
    void show(StatusLine& status);

    QString pagePath() const; // Tavelin.htm in the program folder

  private:
    Session& m_state;
    Options& m_options;
    const Paths& m_paths;
    IBrowserView& m_browser;
    Stationery& m_stationery;
};
