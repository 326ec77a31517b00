#pragma once
// What the procedures may do to the main window: menu marks, enabled states, captions
// and visibility; the status bar's panels; the check box; which of the text view,
// the browser and the picture box shows the verse; the images and the design; the
// busy cursor and the caption. The window frmTip implements it; nothing else of the
// window is visible to the procedures.
#include <QColor>
#include <QImage>
#include <QString>

#include "app/WindowTables.h"

class RichTextView;

class IFrmTipView {
  public:
    virtual ~IFrmTipView() = default;

    virtual bool menuChecked(Menu entry) const = 0;
    virtual void setMenuChecked(Menu entry, bool checked) = 0;
    virtual void setMenuEnabled(Menu entry, bool enabled) = 0;
    virtual void setMenuVisible(Menu entry, bool visible) = 0;
    virtual void setMenuCaption(Menu entry, const QString& caption) = 0;
    // The tool tip shown on a menu entry (why it is disabled, say).
    virtual void setMenuToolTip(Menu entry, const QString& tip) = 0;
    // The tag text a menu entry carries (the unpack entry keeps the chosen archive).
    virtual QString menuTag(Menu entry) const = 0;
    virtual void setMenuTag(Menu entry, const QString& tag) = 0;
    // The window as it looks now, for printing.
    virtual QImage picture() = 0;
    // The verse area of the text window (Picture1: its mark, heading and text view) as
    // the user sees it, drawn anew at `scale` times the screen's pixel density.
    virtual QImage versePicture(qreal scale) = 0;

    // Status bar: panel 1 with the current file as its tool tip, panel 2.
    virtual QString panel1() const = 0;
    virtual QString panel1Tip() const = 0;
    virtual QString panel2() const = 0;
    virtual void setPanel1(const QString& text) = 0;
    virtual void setPanel1Tip(const QString& text) = 0;
    virtual void setPanel2(const QString& text) = 0;
    // A read's count in panel 2: kept at once at every step, painted only when
    // showPanel2Count is called and not more often than a person can read it; the
    // next setPanel2 shows the panel's text exactly.
    virtual void setPanel2Count(qsizetype count) = 0;
    virtual void showPanel2Count() = 0;

    // The check box "HTML-Fenster". Setting its value from code runs its click handler
    // when the value changes, as a user's click does.
    virtual int checkValue() const = 0;
    virtual void setCheckValue(int value) = 0;

    // The rich-text view Text1 in the picture box Picture1, and the browser WebBrowser1.
    virtual RichTextView& text1() = 0;
    virtual void setText1Visible(bool visible) = 0;
    virtual void setPicture1Visible(bool visible) = 0;
    virtual void setBrowserVisible(bool visible) = 0;
    // Whether a control is shown (the window itself, once its frame is; a control
    // without a place of its own, never).
    virtual bool visible(Control control) const = 0;

    // Image controls and the designs (first picture 101 grey, 112 yellow, 123 dark).
    virtual void setImageVisible(Control image, bool visible) = 0;
    virtual bool loadDesign(int firstPicture) = 0;
    // The picture number an image control shows (0 for none).
    virtual int picture(Control image) const = 0;
    virtual void setBarColor(const QColor& color) = 0;
    // The dark design's surfaces (window, text view, status bar, menus) or the
    // desktop's own colours, which the light designs keep.
    virtual void setDarkSurface(bool dark) = 0;
    virtual bool darkSurface() const = 0;

    // A click on a control or a menu entry, as a user's: a disabled entry does nothing,
    // and the command waits while a file is read.
    virtual void click(Control control) = 0;
    virtual void click(Menu entry) = 0;

    // Bounds in twips of a control in its container; the window's are its frame's on
    // the screen.
    virtual Rect bounds(Control control) const = 0;
    virtual void setBounds(Control control, const Rect& bounds) = 0;

    virtual void setBusy(bool busy) = 0;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
};
