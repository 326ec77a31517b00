#pragma once
// The main window frmTip: the program. It owns the run-time state, the controls and
// the menu tree; its procedures live in the folders of their subsystems (verses/,
// display/, navigation/, desktop/) but all work on this one window.
#include <QCheckBox>
#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "app/FrmTipState.h"
#include "app/LayoutMath.h"
#include "platform/Services.h"
#include "verses/VerseText.h"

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
    QString panel2() const { return m_count >= 0 ? QString::number(m_count) : m_panel2; }
    void setPanel1(const QString& text);
    void setPanel1Tip(const QString& text);
    void setPanel2(const QString& text);

    // A read counts its entries in panel 2 at every step. Laying the count out and
    // painting it each time the read lets events run costs more than the read itself,
    // and nobody reads more than a few changes a second: the count is kept at once
    // (panel2() gives it), and reaches the label only through showCount, at most every
    // CountInterval, or with the next setPanel2, which a read ends with.
    static constexpr qint64 CountIntervalMs = 33;
    void setCount(qsizetype count) { m_count = count; }
    void showCount();

  private:
    QLabel* m_label1;
    QLabel* m_label2;
    QString m_panel1, m_panel1Tip, m_panel2;
    qsizetype m_count = -1; // panel 2 holds this count rather than m_panel2; -1 for none
    QElapsedTimer m_countShown;
};

class FrmTip : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int DesignLeft = 1620, DesignTop = 1185, DesignWidth = 6750,
                         DesignHeight = 5715;
    static constexpr int StatusBarHeight = 375;
    // Frame and caption plus menu bar, in twips, where the window's outer bounds are
    // modelled rather than read from the desktop (the automation driver).
    static constexpr int ChromeWidth = 120, ChromeHeight = 720;

    FrmTip(Services services, SettingsStore& store, bool modelGeometry = false);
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
    bool click(const QString& name); // false for a name that is no clickable control
    bool hover(const QString& name);
    void keyUp(int keyCode, int shift);
    void timerTick();
    void resizeInner(int widthTwips, int heightTwips);
    bool readRunning() const { return m_readDepth > 0; }

    // --- What can be seen ---------------------------------------------------------
    const FrmTipState& state() const { return m_state; }
    FrmTipState& state() { return m_state; }
    StatusBar1* statusBar1() const { return m_statusBar; }
    RichTextView* text1() const { return m_text1; }
    int checkValue() const;
    bool timerEnabled() const;
    bool busy() const { return m_busy; }
    bool picture1Visible() const { return m_picture1Visible; }
    bool browserVisible() const { return m_browserVisible; }
    QString browserPath() const { return m_browserPath; }
    QStringList menuNames() const { return m_menuOrder; }
    QAction* menuAction(const QString& name) const { return m_menus.value(name); }
    bool menuChecked(const QString& name) const;
    QString menuTag(const QString& name) const;
    QStringList controlNames() const;
    Rect controlBounds(const QString& name) const;
    bool controlVisible(const QString& name) const;
    QStringList imageNames() const;
    int pictureOf(const QString& name) const;
    Rect outerBounds() const { return m_outer; }
    QColor barColor() const { return m_barColor; }
    SettingsStore& store() const { return m_store; }
    const Services& services() const { return m_services; }

  signals:
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    // Construction (FrmTipMenus.cpp, FrmTip.cpp).
    void buildControls();
    void buildMenus();
    void wireHandlers();
    void addMenu(QMenu* parent, const QString& name, const QString& caption,
                 const QKeySequence& shortcut = {});
    QMenu* addSubmenu(QMenu* parent, const QString& name, const QString& caption);
    void addSeparator(QMenu* parent, const QString& name);

    // Controls the procedures touch.
    void setMenuChecked(const QString& name, bool checked);
    void setMenuEnabled(const QString& name, bool enabled);
    void setMenuVisible(const QString& name, bool visible);
    void setMenuCaption(const QString& name, const QString& caption);
    void setCheckValue(int value); // runs the click handler when the value changes
    void setPicture1Visible(bool visible);
    void setBrowserVisible(bool visible);
    void setText1Visible(bool visible);
    void setImageVisible(const QString& name, bool visible);
    void setBarColor(const QColor& color);
    void setBusy(bool busy);
    bool loadDesign(int firstPicture);
    void applyBounds();
    void applyOuterBounds();

    // Handlers (the click table is built in wireHandlers).
    void chkLoadTipsAtStartup_Click();
    void mnuQuickTipp_Click();
    void cmdNextTip_Click();
    void CommandVor_Click();
    void CommandZurück_Click();
    void stepVerse(int delta);
    void mnuAktualisieren_Click();
    void openStandard(const QString& fileName, qint16 kind);
    void switchWindow(const QString& settingKey, qint16 kind);
    void toggleOption(const QString& entry, const QString& key, const QString& value);
    void zoom(int delta);
    void mnuTextStandard_Click();
    void mnuBeispieltext_Click();
    void mnuGelb_Click();
    void mnuGrau_Click();
    void Picture2A_Click();
    void Picture2_Click();
    void restHover(const QString& restImage);

    // Reading (verses/LoadTips.cpp).
    bool readStep(qsizetype count);
    bool readPlainText(bool& unreadable);
    bool readRtf();
    bool splitRtfParagraphs();
    QString scratchRtfPath() const;
    QString standardFile(const QString& name) const;
    QString programFolderMusicFile() const;

    Services m_services;
    SettingsStore& m_store;
    bool m_modelGeometry;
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
    QHash<QString, ImageControl*> m_images;
    std::unique_ptr<ITimer> m_timer1;

    QHash<QString, QAction*> m_menus;
    QStringList m_menuOrder;
    QHash<QString, std::function<void()>> m_clicks;

    LayoutBounds m_bounds;
    Rect m_outer{DesignLeft, DesignTop, DesignWidth, DesignHeight};
    QSize m_inner; // twips, status bar included
    bool m_picture1Visible = true;
    bool m_browserVisible = false;
    QString m_browserPath;
    bool m_busy = false;
    bool m_applyingGeometry = false;
    QColor m_barColor;
    QString m_designCaption = QStringLiteral("Tavelin");
    int m_readDepth = 0;
    int m_commandDepth = 0;
    std::vector<std::function<void()>> m_deferred; // commands that came during a read
    void runOrDefer(std::function<void()> command);
    void runDeferred();
    bool m_unloaded = false;
};
