#pragma once
// Choosing and reading the verse file: which window kind shows the current file,
// which file is read (einlesen), and the reading of plain text and RTF into the verse
// list in both reading modes (LoadTips), with the commands that choose a file or a
// window kind before reading.
#include <QString>

#include "app/CommandQueue.h"
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/Services.h"
#include "platform/VerseIndexStore.h"

class VerseDisplay;
class MenuState;
class Navigation;
class RichTextView;
class Stationery;
struct DrawHooks;

class Reading {
  public:
    Reading(Session& state, Options& options, IFrmTipView& view, const Services& services,
            CommandQueue& commands, Navigation& navigation, VerseDisplay& display, MenuState& menus,
            Stationery& stationery);

    void einlesen();
    void LoadTips();

    void chkLoadTipsAtStartup_Click();
    // The standard verse file of a window kind.
    void openStandard(WindowKind kind);
    void switchWindow(WindowKind kind);
    void mnuAktualisieren_Click();

  private:
    bool readStep(qsizetype count);
    void reportCancel(qsizetype count);
    bool readHtml();
    bool readFortune(bool& unreadable);
    bool readPlainText(bool& unreadable);
    bool readRtf();
    bool splitRtfParagraphs();
    QString scratchRtfPath() const;
    QString standardFile(const QString& name) const;
    DrawHooks drawHooks();

    Session& m_state;
    Options& m_options;
    IFrmTipView& m_view;
    RichTextView* m_text1;
    const Services& m_services;
    CommandQueue& m_commands;
    Navigation& m_navigation;
    VerseDisplay& m_display;
    MenuState& m_menus;
    Stationery& m_stationery;
    VerseIndexStore m_indexes;
};
