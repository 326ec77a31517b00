#pragma once
// Background music: the music button pair switches it for the moment, not the
// setting; the two entries of the "Musik" menu switch the setting and choose the
// file. The player is the hidden window Feronalmusik (the music service).
#include <QString>
#include <functional>

#include "app/FrmTipView.h"
#include "app/Options.h"
#include "platform/Services.h"

class Music {
  public:
    static inline const QString NoMusicFile = QStringLiteral("Keine Musikdatei. Siehe Bearbeiten.");

    Music(Options& options, IFrmTipView& view, const Paths& paths, IDialogs& dialogs,
          IMusicService& player);
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    // Menüchecken of the main window, which the menu entries call afterwards.
    void setMenüchecken(std::function<void()> menüchecken) {
        m_menüchecken = std::move(menüchecken);
    }

    void Picture2A_Click();
    void Picture2_Click();
    void mnuMusikEinAus_Click();
    void mnuMusikDatei_Click();
    // Gives the player a file without any report (activation, the menu).
    void play(const QString& file);
    // The default music file: the first *.wav of the program folder.
    QString programFolderMusicFile() const;

  private:
    void onState(MusicState state);

    Options& m_options;
    IFrmTipView& m_view;
    const Paths& m_paths;
    IDialogs& m_dialogs;
    IMusicService& m_player;
    std::function<void()> m_menüchecken;
    // The user switched the music on with the image: a file that turns out not to
    // play is reported, also when the player finds it out only later.
    bool m_reportFailure = false;
};
