#pragma once
// The main window frmTip as a view: its controls and menu tree, built from the tables
// of WindowTables.h. It holds no procedure: what a user does goes to the handlers
// the program gives it, and the procedures reach it through IFrmTipView.
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/FrmTipView.h"
#include "app/StatusBar1.h"
#include "platform/Services.h"
#include "text/LayoutMath.h"

class ImageControl;
class RichTextView;
class QAction;
class QMenu;

// What a user does to the window, for the program to act on.
struct FrmTipHandlers {
    std::function<void(Menu)> menu;       // a menu entry that can be clicked
    std::function<void(Control)> control; // an image or the check box
    std::function<void()> checkSet;       // the check box changed by the program
    std::function<void(Control)> hover;
    std::function<void(int code, int shift)> keyUp;
    std::function<void()> mouseMove;
    std::function<bool()> closing; // false: not now (the window closes later)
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

    explicit FrmTip(std::shared_ptr<IWindowFrame> frame);
    ~FrmTip() override;
    void setHandlers(FrmTipHandlers handlers) { m_handlers = std::move(handlers); }

    // --- What only a user does (the driver does it in the user's place) -------------
    void hover(Control control);
    void resizeInner(int widthTwips, int heightTwips);

    // --- What can be seen beyond the view ---------------------------------------------
    StatusBar1* statusBar1() const { return m_statusBar; }
    bool busy() const { return m_busy; }
    // The container of the browser view; the browser service fills it.
    QWidget* browserContainer() const { return m_webBrowser1; }
    QAction* menuAction(Menu entry) const { return m_actions[static_cast<size_t>(entry)]; }

    // --- The view ----------------------------------------------------------------
    bool menuChecked(Menu entry) const override;
    void setMenuChecked(Menu entry, bool checked) override;
    void setMenuEnabled(Menu entry, bool enabled) override;
    void setMenuVisible(Menu entry, bool visible) override;
    void setMenuCaption(Menu entry, const QString& caption) override;
    void setMenuToolTip(Menu entry, const QString& tip) override;
    QString menuTag(Menu entry) const override;
    void setMenuTag(Menu entry, const QString& tag) override;
    QImage picture() override;
    QImage versePicture(qreal scale) override;
    QString panel1() const override;
    QString panel1Tip() const override;
    QString panel2() const override { return m_statusBar->panel2(); }
    void setPanel1(const QString& text) override;
    void setPanel1Tip(const QString& text) override;
    void setPanel2(const QString& text) override;
    void setPanel2Count(qsizetype count) override { m_statusBar->setCount(count); }
    void showPanel2Count() override { m_statusBar->showCount(); }
    int checkValue() const override;
    void setCheckValue(int value) override;
    RichTextView& text1() override { return *m_text1; }
    void setText1Visible(bool visible) override;
    void setPicture1Visible(bool visible) override;
    void setBrowserVisible(bool visible) override;
    void setImageVisible(Control image, bool visible) override;
    bool visible(Control control) const override;
    bool loadDesign(int firstPicture) override;
    int picture(Control control) const override;
    void setBarColor(const QColor& color) override;
    void setDarkSurface(bool dark) override;
    bool darkSurface() const override { return m_dark; }
    void click(Control control) override;
    void click(Menu entry) override;
    Rect bounds(Control control) const override;
    void setBounds(Control control, const Rect& bounds) override;
    void setBusy(bool busy) override;
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString& caption) override { setWindowTitle(caption); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    void wireSignals();
    ImageControl* image(Control control) const;
    void applyBounds();
    void layOutClient(int widthTwips, int heightTwips);

    std::shared_ptr<IWindowFrame> m_frame;
    FrmTipHandlers m_handlers;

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
    std::vector<QAction*> m_actions; // by Menu

    LayoutBounds m_bounds;
    QSize m_inner; // twips, status bar included
    bool m_picture1Visible = true;
    bool m_browserVisible = false;
    bool m_busy = false;
    bool m_dark = false;
};
