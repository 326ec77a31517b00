#pragma once
// Unpacking a supplement archive into the program folder, after the offer of a backup
// copy of the folder. The archive is read, never run.
#include <QString>

#include "app/CommandQueue.h"
#include "app/FrmTipView.h"
#include "app/Session.h"
#include "platform/Services.h"

class Supplement {
  public:
    Supplement(Session& state, IFrmTipView& view, const Services& services, CommandQueue& commands);

    void mnuEntpacken_Click();
    // The archive the command offers: the one chosen in the open dialog while it
    // exists, else the first "*entpacken*.exe" of the program folder, else the folder
    // with its trailing separator.
    QString archivePath() const;
    // What the last unpacking put into panel 1, empty when nothing was unpacked.
    QString lastResult() const { return m_lastResult; }

  private:
    void unpack(const QString& archive);

    Session& m_state;
    IFrmTipView& m_view;
    const Services& m_services;
    CommandQueue& m_commands;
    QString m_lastResult;
};
