#pragma once
// The main window frmTip: the program. It owns the run-time state, the controls and
// the menu tree; its procedures live in the folders of their subsystems (verses/,
// display/, navigation/, desktop/) but all work on this one window.
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/FrmTipState.h"
#include "app/FrmTipView.h"
#include "app/Options.h"
#include "platform/Services.h"
#include "text/LayoutMath.h"
#include "text/VerseText.h"

class ImageControl;
class RichTextView;
class SettingsStore;
class QAction;
class QMenu;

// Status bar with its two text panels; panel 1 carries the current file as tool tip.
class StatusBar1 : public QWidget {
    Q_OBJECT
  public:
    explicit StatusBar1(QWidget* parent);
    QString panel1() const { return m_panel1; }
    QString panel1Tip() const { return m_panel1Tip; }
    QString panel2() const { return m_panel2; }
    void setPanel1(const QString& text);
    void setPanel1Tip(const QString& text);
    void setPanel2(const QString& text);

  private:
    QLabel* m_label1;
    QLabel* m_label2;
    QString m_panel1, m_panel1Tip, m_panel2;
};

class FrmTip : public QMainWindow, public IFrmTipView {
    Q_OBJECT
  public:
    static constexpr int DesignLeft = 1620, DesignTop = 1185, DesignWidth = 6750,
                         DesignHeight = 5715;
    static constexpr int StatusBarHeight = 375;
    // The client area as designed: the design bounds less frame, caption and menu bar.
    static constexpr int DesignClientWidth = DesignWidth - 120,
                         DesignClientHeight = DesignHeight - 720;

    FrmTip(Services services, SettingsStore& store);
    ~FrmTip() override;

    // --- Lifecycle ---------------------------------------------------------------
    void start();    // load, show, first layout, activation
    void load();     // restores position, caption, shortcut marks, recent list
    void activate(); // the start sequence, on first show and on return from Info
    void unload();   // stops the music, remembers the current file

    // --- Procedures --------------------------------------------------------------
    void einlesen();
    void LoadTips();
    void Zufallsvers();
    void DisplayCurrentTip();
    void Menüchecken();
    void Nullschalter();
    void RecentDateien();
    void Symbolchecken();
    void Beispieltexterstellen();

    // --- What a user does ---------------------------------------------------------
    // By name, as the automation driver addresses them: false for an unknown name.
    bool click(const QString& name);
    bool hover(const QString& name);
    void keyUp(int keyCode, int shift);
    void timerTick();
    void resizeInner(int widthTwips, int heightTwips);
    bool readRunning() const { return m_readDepth > 0; }

    // --- What can be seen ---------------------------------------------------------
    const FrmTipState& state() const { return m_state; }
    FrmTipState& state() { return m_state; }
    StatusBar1* statusBar1() const { return m_statusBar; }
    bool busy() const { return m_busy; }
    bool picture1Visible() const { return m_picture1Visible; }
    bool browserVisible() const { return m_browserVisible; }
    QString browserPath() const { return m_browserPath; }
    QStringList menuNames() const;
    QAction* menuAction(const QString& name) const;
    bool menuChecked(const QString& name) const;
    QStringList controlNames() const;
    Rect controlBounds(const QString& name) const;
    bool controlVisible(const QString& name) const;
    QStringList imageNames() const;
    int pictureOf(const QString& name) const;

    // --- The view ----------------------------------------------------------------
    bool menuChecked(Menu entry) const override;
    void setMenuChecked(Menu entry, bool checked) override;
    void setMenuEnabled(Menu entry, bool enabled) override;
    void setMenuVisible(Menu entry, bool visible) override;
    void setMenuCaption(Menu entry, const QString& caption) override;
    QString panel1() const override;
    QString panel1Tip() const override;
    void setPanel1(const QString& text) override;
    void setPanel1Tip(const QString& text) override;
    void setPanel2(const QString& text) override;
    int checkValue() const override;
    void setCheckValue(int value) override;
    RichTextView& text1() override { return *m_text1; }
    void setText1Visible(bool visible) override;
    void setPicture1Visible(bool visible) override;
    void setBrowserVisible(bool visible) override;
    void setImageVisible(Control image, bool visible) override;
    bool loadDesign(int firstPicture) override;
    void setBarColor(const QColor& color) override;
    void setBusy(bool busy) override;
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString& caption) override { setWindowTitle(caption); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Construction (FrmTipMenus.cpp, FrmTip.cpp).
    void buildControls();
    void buildMenus();
    void wireHandlers();
    QAction* action(Menu entry) const { return m_actions[static_cast<size_t>(entry)]; }
    ImageControl* image(Control control) const;
    void click(Control control);
    void click(Menu entry);
    void applyBounds();
    void layOutClient(int widthTwips, int heightTwips);

    // Handlers (the click table is built in wireHandlers).
    void chkLoadTipsAtStartup_Click();
    void mnuQuickTipp_Click();
    void cmdNextTip_Click();
    void CommandVor_Click();
    void CommandZurück_Click();
    void stepVerse(int delta);
    void mnuAktualisieren_Click();
    void openStandard(const QString& fileName, qint16 kind);
    void switchWindow(qint16 kind);
    void toggleOption(Menu entry, const NumberSetting& setting, const QString& value);
    void zoom(int delta);
    void mnuTextStandard_Click();
    void mnuBeispieltext_Click();
    void mnuGelb_Click();
    void mnuGrau_Click();
    void Picture2A_Click();
    void Picture2_Click();
    void restHover(Control restImage);

    // Reading (verses/LoadTips.cpp).
    bool readStep(qsizetype count);
    bool readPlainText(bool& unreadable);
    bool readRtf();
    bool splitRtfParagraphs();
    QString scratchRtfPath() const;
    QString standardFile(const QString& name) const;
    QString programFolderMusicFile() const;

    Services m_services;
    Options m_options;
    FrmTipState m_state;

    QWidget* m_client = nullptr;
    ImageControl* m_image1 = nullptr;
    QWidget* m_picture1 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_panelIcon = nullptr;
    RichTextView* m_text1 = nullptr;
    QWidget* m_picture3 = nullptr;
    QCheckBox* m_check = nullptr;
    QWidget* m_webBrowser1 = nullptr;
    StatusBar1* m_statusBar = nullptr;
    std::map<Control, ImageControl*> m_images;
    std::unique_ptr<ITimer> m_timer1;

    std::vector<QAction*> m_actions; // by Menu
    std::map<Menu, std::function<void()>> m_menuClicks;
    std::map<Control, std::function<void()>> m_controlClicks;

    LayoutBounds m_bounds;
    std::shared_ptr<IWindowFrame> m_frame;
    QSize m_inner; // twips, status bar included
    bool m_picture1Visible = true;
    bool m_browserVisible = false;
    QString m_browserPath;
    bool m_busy = false;
    QString m_designCaption = QStringLiteral("Tavelin");
    int m_readDepth = 0;
    int m_commandDepth = 0;
    std::vector<std::function<void()>> m_deferred; // commands that came during a read
    void runOrDefer(std::function<void()> command);
    void runDeferred();
    bool m_unloaded = false;
};
