#pragma once
// Background music: the music button pair switches it for the moment, not the setting.
#include <QString>

#include "app/FrmTipView.h"
#include "app/Options.h"
#include "platform/Services.h"

class Music {
  public:
    Music(Options& options, IFrmTipView& view, const Services& services);

    void Picture2A_Click();
    void Picture2_Click();
    // The default music file: the first *.wav of the program folder.
    QString programFolderMusicFile() const;

  private:
    Options& m_options;
    IFrmTipView& m_view;
    const Services& m_services;
};
