/*
 * Builds the main window from the control and menu tables and serves as the program's view of it.
 * Design bounds are kept in twips in m_bounds and turned into pixels by applyBounds after each
 * change: a new design, setBounds, or a frame resize that calls back layOutClient. The view
 * methods forward to the status bar, the menu actions and the widgets. User input goes out through
 * m_handlers: clicks and hovers via the signals wired in wireSignals, key releases and mouse moves
 * via the application-wide event filter, and close requests via closeEvent. The handlers must be
 * set before events arrive, since an empty std::function throws when called.
 */
#include "app/FrmTip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "app/DarkSurface.h"
#include "app/ImageControl.h"
#include "app/KeyCodes.h"
#include "app/SvgPictures.h"
#include "platform/RichTextView.h"

// --- Window ------------------------------------------------------------------------

namespace {
// Renders the SVG at 32×32 logical pixels for the given ratio; if it cannot be rendered, the
// cursor falls back to Qt's pointing hand, and the hot spot then goes unused.
QCursor svgCursor(const QString& path, int hotX, int hotY, qreal dpr) {
    const QPixmap pixmap = svgPixmap(path, QSize(32, 32), dpr);
    if (pixmap.isNull()) return QCursor(Qt::PointingHandCursor);
    return QCursor(pixmap, hotX, hotY);
}
// The image buttons are buttons to assistive technology too: their role, and a press
// that does what a click does.
class ImageButtonAccessible : public QAccessibleWidget {
  public:
    explicit ImageButtonAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button) {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // The factory creates this interface only for ImageControl objects, so the cast holds.
        // Emitting clicked reaches the same click(control) slot a mouse click does.
        if (action == pressAction()) emit static_cast<ImageControl*>(widget())->clicked();
    }
};

// Image1 is made transparent for mouse events, so the background image keeps Qt's default
// interface. Returning nullptr leaves every other object to the other factories and Qt's defaults.
QAccessibleInterface* imageButtonAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("ImageControl") && object && object->isWidgetType() &&
        !static_cast<QWidget*>(object)->testAttribute(Qt::WA_TransparentForMouseEvents))
        return new ImageButtonAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// What a screen reader says of a control the user can click: its name, and what it
// does where the tool tip does not say it. A rest image (name ending in A) lies over
// its twin and is the same button to the user.
struct Spoken {
    const char* name;
    const char* description; // for a control without a tool tip
};
// Each rest image and its twin share one entry. A control not listed gets empty strings, that is,
// no accessible name.
Spoken spokenOf(Control control) {
    switch (control) {
    case Control::cmdOK:
    case Control::cmdOKA:
        return {"Ende", "Tavelin beenden"};
    case Control::cmdNextTip:
    case Control::cmdNextTipA:
        return {"Zufall", "Einen Vers zufällig wählen"};
    case Control::CommandVor:
    case Control::CommandVorA:
        return {"Vor", "Nächster Vers"};
    case Control::CommandZurück:
    case Control::CommandZurückA:
        return {"Zurück", "Vorheriger Vers"};
    case Control::Picture2:
    case Control::Picture2A:
        return {"Musik", "Musik ein- oder ausschalten"};
    case Control::chkLoadTipsAtStartup:
        return {"HTML-Fenster", "HTML-Fenster ein- oder ausschalten"};
    default:
        return {"", ""};
    }
}

// The tool tip of the control, or of its twin when it has none, says what it does.
void setSpoken(QWidget* widget, Control control) {
    const Spoken spoken = spokenOf(control);
    widget->setAccessibleName(QString::fromUtf8(spoken.name));
    QString tip = rowOf(control).toolTip.toString().trimmed();
    // The description falls back to the table text only when the tool tip is empty or only blanks.
    if (tip.isEmpty()) tip = QString::fromUtf8(spoken.description);
    widget->setAccessibleDescription(tip);
}
} // namespace

FrmTip::FrmTip(std::shared_ptr<IWindowFrame> frame) : m_frame(std::move(frame)) {
    setObjectName(nameOf(Control::frmTip));
    setWindowTitle(QStringLiteral("Tavelin"));
    setWindowIcon(svgIcon(QStringLiteral(":/icons/tavelin.svg")));
    // The function-local static runs its lambda once per process, so building a second window does
    // not install the factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(imageButtonAccessible);
        return true;
    }();
    (void)factoryInstalled;
    // The order matters: wireSignals connects the images in m_images and the check box, which
    // buildControls creates.
    buildControls();
    buildMenus();
    wireSignals();
    // Keys reach the window before its controls.
    qApp->installEventFilter(this);
}

FrmTip::~FrmTip() {
    // qApp may already be gone when the window outlives the application object.
    if (qApp) qApp->removeEventFilter(this);
}

void FrmTip::buildControls() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("frmTipClient"));
    // Mouse tracking lets MouseMove events reach the filter without a button held; the text view's
    // viewport gets the same at the end of this block.
    m_client->setMouseTracking(true);
    setCentralWidget(m_client);

    // Created back to front: the background first, rest images above their twins.
    m_image1 = new ImageControl(nameOf(Control::Image1), true, m_client);
    // Mouse clicks pass through to the controls above, and the accessibility factory skips this
    // image.
    m_image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_webBrowser1 = new QWidget(m_client);
    m_webBrowser1->setObjectName(nameOf(Control::WebBrowser1));
    m_webBrowser1->hide();

    m_picture1 = new QWidget(m_client);
    m_picture1->setObjectName(nameOf(Control::Picture1));
    m_picture1->setAutoFillBackground(true);
    QPalette white = m_picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    // Its own Window colour is set explicitly, so the window's palette no longer reaches it;
    // setDarkSurface must change it directly.
    m_picture1->setPalette(white);
    m_panelIcon = new QLabel(m_picture1);
    m_panelIcon->setObjectName(QStringLiteral("Picture1Icon"));
    m_panelIcon->setGeometry(0, 0, 32, 32);
    m_panelIcon->setPixmap(
        svgPixmap(QStringLiteral(":/icons/panel.svg"), QSize(32, 32), devicePixelRatioF()));
    m_label1 = new QLabel(QStringLiteral("Wußten Sie schon.."), m_picture1);
    m_label1->setObjectName(nameOf(Control::Label1));
    QFont labelFont = m_label1->font();
    labelFont.setBold(true);
    // For example, a 9 pt default becomes 11.7 pt.
    labelFont.setPointSizeF(labelFont.pointSizeF() * 1.3);
    m_label1->setFont(labelFont);
    m_text1 = new RichTextView(m_picture1);
    m_text1->setObjectName(nameOf(Control::Text1));
    m_text1->setReadOnly(true);
    m_text1->setFocusPolicy(Qt::NoFocus);
    m_text1->setFrameStyle(QFrame::NoFrame);
    m_text1->viewport()->setMouseTracking(true);

    m_picture3 = new QWidget(m_client);
    m_picture3->setObjectName(nameOf(Control::Picture3));
    m_picture3->setAutoFillBackground(true);
    m_check = new QCheckBox(QStringLiteral("HTML-Fenster"), m_picture3);
    m_check->setObjectName(nameOf(Control::chkLoadTipsAtStartup));
    m_check->setToolTip(rowOf(Control::chkLoadTipsAtStartup).toolTip.toString());
    m_check->setFocusPolicy(Qt::NoFocus);
    m_check->setAutoFillBackground(true);
    // The box is as wide as the bar's design gives it; its caption must fit.
    QFont checkFont = m_check->font();
    // The design width in twips is turned into pixels, less 22 px; at 15 twips per pixel this is
    // 92 − 22 = 70 px.
    const int room = 1380 / TwipsPerPixel - 22; // less the box and its gap
    // The font shrinks by half a point at a time: a 9 pt caption that first fits at 7.5 pt takes
    // three steps. The loop stops at 6 pt even if the text still does not fit.
    while (checkFont.pointSizeF() > 6 &&
           QFontMetrics(checkFont).horizontalAdvance(m_check->text()) > room)
        checkFont.setPointSizeF(checkFont.pointSizeF() - 0.5);
    m_check->setFont(checkFont);

    const qreal dpr = qApp->devicePixelRatio();
    const QCursor hand = svgCursor(QStringLiteral(":/icons/hand.svg"), 6, 0, dpr);
    const QCursor icon = svgCursor(QStringLiteral(":/icons/tavelin.svg"), 16, 16, dpr);
    constexpr int yellow = 112; // the design the window starts with
    // A picture number is the design's first number plus the row's offset; loadDesign later uses
    // the same sum with another first number.
    m_image1->loadPicture(yellow + rowOf(Control::Image1).designPicture);
    m_images.emplace(Control::Image1, m_image1);
    for (const ControlRow& row : controlTable()) {
        // Only images on the bar that have a picture are created; a negative designPicture means
        // none.
        if (row.container != Container::Picture3 || row.designPicture < 0) continue;
        auto* control = new ImageControl(row.name.toString(), false, m_picture3);
        control->loadPicture(yellow + row.designPicture);
        if (!row.toolTip.isEmpty()) control->setToolTip(row.toolTip.toString());
        setSpoken(control, row.control);
        if (row.cursor == Pointer::Hand) control->setCursor(hand);
        if (row.cursor == Pointer::Icon) control->setCursor(icon);
        // emplace keeps the first entry if a Control appeared twice in the table.
        m_images.emplace(row.control, control);
    }
    m_check->setCursor(icon);
    setSpoken(m_check, Control::chkLoadTipsAtStartup);
    m_text1->setAccessibleName(QStringLiteral("Vers"));
    m_text1->setAccessibleDescription(QStringLiteral("Der gezeigte Vers"));

    m_statusBar = new StatusBar1(m_client);

    m_bounds = designBounds();
    m_inner = QSize(DesignClientWidth, DesignClientHeight);
    // The frame gets the design's outer rectangle and client size, and calls layOutClient whenever
    // the client area changes size.
    m_frame->attach(this, m_client, Rect{DesignLeft, DesignTop, DesignWidth, DesignHeight}, m_inner,
                    [this](int w, int h) { layOutClient(w, h); });
    applyBounds();
}

// 0 for a control that is not an image.
int FrmTip::picture(Control control) const {
    const ImageControl* c = image(control);
    return c ? c->pictureNumber() : 0;
}

ImageControl* FrmTip::image(Control control) const {
    const auto it = m_images.find(control);
    return it == m_images.end() ? nullptr : it->second;
}

// --- The view ----------------------------------------------------------------------

bool FrmTip::menuChecked(Menu entry) const {
    // The mark lives in a dynamic property, because the action is checkable only while marked, so
    // isChecked alone could not hold it.
    return menuAction(entry)->property("tavelinChecked").toBool();
}

void FrmTip::setMenuChecked(Menu entry, bool checked) {
    QAction* a = menuAction(entry);
    a->setProperty("tavelinChecked", checked);
    // Only a marked entry is checkable, so that a click does not toggle it by itself.
    a->setCheckable(checked);
    a->setChecked(checked);
}

void FrmTip::setMenuEnabled(Menu entry, bool enabled) {
    menuAction(entry)->setEnabled(enabled);
}

void FrmTip::setMenuToolTip(Menu entry, const QString& tip) {
    QAction* a = menuAction(entry);
    a->setToolTip(tip);
    // A menu shows its entries' tool tips only when asked to.
    for (QObject* owner : a->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner)) menu->setToolTipsVisible(true);
}

void FrmTip::setMenuVisible(Menu entry, bool visible) {
    menuAction(entry)->setVisible(visible);
}

void FrmTip::setMenuCaption(Menu entry, const QString& caption) {
    menuAction(entry)->setText(caption);
}

QString FrmTip::menuTag(Menu entry) const {
    return menuAction(entry)->data().toString();
}

void FrmTip::setMenuTag(Menu entry, const QString& tag) {
    menuAction(entry)->setData(tag);
}

QImage FrmTip::picture() {
    return grab().toImage();
}

// The image is sized by scale times the screen ratio. For example, scale 2 on a 1.5 screen gives
// ratio 3, so a 400×300 panel becomes a 1200×900 image. Because that ratio is set on the image,
// render draws in logical coordinates.
QImage FrmTip::versePicture(qreal scale) {
    const qreal ratio = scale * m_picture1->devicePixelRatioF();
    QImage image(m_picture1->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // The fill gives the image the panel's ground everywhere before the widgets are drawn on it.
    image.fill(m_picture1->palette().color(QPalette::Window));
    // Text is drawn at any density by itself; the mark is a picture, drawn for this one.
    const QPixmap mark = m_panelIcon->pixmap();
    // The icon is swapped for one rendered at the image's ratio, then the screen's pixmap is put
    // back.
    m_panelIcon->setPixmap(svgPixmap(QStringLiteral(":/icons/panel.svg"), QSize(32, 32), ratio));
    m_picture1->render(&image);
    m_panelIcon->setPixmap(mark);
    return image;
}

QString FrmTip::panel1() const {
    return m_statusBar->panel1();
}

QString FrmTip::panel1Tip() const {
    return m_statusBar->panel1Tip();
}

void FrmTip::setPanel1(const QString& text) {
    m_statusBar->setPanel1(text);
}

void FrmTip::setPanel1Tip(const QString& text) {
    m_statusBar->setPanel1Tip(text);
}

void FrmTip::setPanel2(const QString& text) {
    m_statusBar->setPanel2(text);
}

int FrmTip::checkValue() const {
    return m_check->isChecked() ? 1 : 0;
}

void FrmTip::setCheckValue(int value) {
    const bool checked = value != 0;
    // Any nonzero value checks the box. Nothing happens when the state is unchanged, so checkSet
    // fires only on a real change. setChecked emits no clicked, so the user's handler does not
    // run.
    if (m_check->isChecked() == checked) return;
    m_check->setChecked(checked);
    m_handlers.checkSet();
}

void FrmTip::setPicture1Visible(bool visible) {
    // The requested state is stored, so visible() reports it even while an ancestor or the unshown
    // window hides the widget.
    m_picture1Visible = visible;
    m_picture1->setVisible(visible);
}

void FrmTip::setBrowserVisible(bool visible) {
    m_browserVisible = visible;
    m_webBrowser1->setVisible(visible);
}

void FrmTip::setText1Visible(bool visible) {
    m_text1->setVisible(visible);
}

void FrmTip::setImageVisible(Control control, bool visible) {
    if (ImageControl* c = image(control)) c->setVisible(visible);
}

void FrmTip::setBarColor(const QColor& color) {
    // The check box fills its own background, so it needs the bar colour as well as the bar.
    for (QWidget* w : {m_picture3, static_cast<QWidget*>(m_check)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, color);
        p.setColor(QPalette::Button, color);
        w->setPalette(p);
    }
}

void FrmTip::setDarkSurface(bool dark) {
    if (dark == m_dark) return;
    m_dark = dark;
    // Back to light, the window takes the desktop's palette again, as at start.
    const QPalette surface = dark ? DarkSurface::palette() : QPalette();
    setPalette(surface);
    // The menu bar and the menus, windows of their own, take it from here too.
    menuBar()->setPalette(surface);
    for (QMenu* menu : findChildren<QMenu*>())
        menu->setPalette(surface);
    QPalette ground = m_picture1->palette();
    // Picture1 keeps its explicitly set ground, so it has to be switched here.
    ground.setColor(QPalette::Window, dark ? DarkSurface::Ground : QColor(Qt::white));
    m_picture1->setPalette(ground);
}

void FrmTip::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    // The frame is told only on a change of state.
    m_frame->setBusy(busy);
}

bool FrmTip::loadDesign(int first) {
    bool ok = true;
    // Every image is tried even after one fails; the result is false if any load failed.
    for (const auto& [control, image] : m_images)
        if (!image->loadPicture(first + rowOf(control).designPicture)) ok = false;
    // Unstretched images take their pictures' sizes.
    for (const auto& [control, image] : m_images) {
        const ControlRow& row = rowOf(control);
        // Image1 is not on the bar, so it keeps its design bounds rather than its picture's size.
        if (row.container != Container::Picture3) continue;
        const QSize s = image->pictureSizeTwips();
        Rect& r = m_bounds.*row.bounds;
        // An empty size, as from a failed load, leaves the old width and height.
        if (!s.isEmpty()) r.width = s.width(), r.height = s.height();
    }
    applyBounds();
    return ok;
}

// --- Geometry ----------------------------------------------------------------------

void FrmTip::applyBounds() {
    // Each widget's twip bounds become pixels. The loop then places the bar images, skipping
    // Image1, which is placed above.
    m_image1->setGeometry(toPixels(m_bounds.image1));
    m_picture1->setGeometry(toPixels(m_bounds.picture1));
    m_text1->setGeometry(toPixels(m_bounds.text1));
    m_label1->setGeometry(toPixels(m_bounds.label1));
    m_picture3->setGeometry(toPixels(m_bounds.picture3));
    m_webBrowser1->setGeometry(toPixels(m_bounds.webBrowser1));
    m_check->setGeometry(toPixels(m_bounds.chkLoadTipsAtStartup));
    for (const auto& [control, image] : m_images)
        if (control != Control::Image1)
            image->setGeometry(toPixels(m_bounds.*rowOf(control).bounds));
    m_statusBar->setGeometry(toPixels(bounds(Control::StatusBar1)));
}

void FrmTip::resizeInner(int widthTwips, int heightTwips) {
    // The frame resizes its client, and that calls back layOutClient.
    m_frame->resizeInner(widthTwips, heightTwips);
}

void FrmTip::layOutClient(int widthTwips, int heightTwips) {
    m_inner = QSize(widthTwips, heightTwips);
    // The status bar's height is taken off, so the layout fills only the area above it.
    layoutOnResize(m_bounds, widthTwips, heightTwips - StatusBarHeight);
    applyBounds();
}

Rect FrmTip::bounds(Control control) const {
    if (control == Control::frmTip) return m_frame->outerBounds();
    // The status bar spans the client's width at its bottom. At the design size of 6630×4995 twips
    // it starts at y = 4995 − 375 = 4620.
    if (control == Control::StatusBar1)
        return Rect{0, m_inner.height() - StatusBarHeight, m_inner.width(), StatusBarHeight};
    const ControlRow& row = rowOf(control);
    // A control with no bounds member gives an empty Rect.
    return row.bounds ? m_bounds.*row.bounds : Rect{};
}

void FrmTip::setBounds(Control control, const Rect& bounds) {
    const ControlRow& row = rowOf(control);
    // A control with no bounds member is ignored.
    if (!row.bounds) return;
    m_bounds.*row.bounds = bounds;
    applyBounds();
}

bool FrmTip::visible(Control control) const {
    switch (control) {
    case Control::frmTip:
        return m_frame->isShown();
    case Control::Picture1:
        return m_picture1Visible;
    case Control::WebBrowser1:
        return m_browserVisible;
    case Control::Text1:
        return !m_text1->isHidden();
    case Control::CommonDialog1:
    case Control::Timer1:
        // These have no widget, so they report hidden.
        return false;
    default:
        break;
    }
    if (ImageControl* c = image(control)) return !c->isHidden();
    // Controls not named above and not in m_images count as visible.
    return true;
}

// --- Events ------------------------------------------------------------------------

void FrmTip::closeEvent(QCloseEvent* event) {
    // If the handler returns false, the event is ignored and the window stays open.
    if (m_handlers.closing())
        event->accept();
    else
        event->ignore();
}

bool FrmTip::eventFilter(QObject* watched, QEvent* event) {
    // Only these two kinds matter here. The filter sees the whole application's
    // events, also those of objects half destroyed (the web engine's), which must not
    // be looked at more closely.
    if (event->type() != QEvent::KeyRelease && event->type() != QEvent::MouseMove) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only widgets inside this window count; other top-level windows are left alone.
    if (!widget || widget->window() != this) return false;
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is skipped, so a held key yields one keyUp, on its real release.
        if (key->isAutoRepeat()) return false;
        const int code = vbKeyCode(key);
        // Keys with no code (0) are dropped. Every path returns false, so the controls still get
        // the event.
        if (code != 0) m_handlers.keyUp(code, vbShiftState(key->modifiers()));
        return false;
    }
    // Only moves over the client area and the text view's viewport count; moves over the image
    // controls and other children do not.
    if (event->type() == QEvent::MouseMove &&
        (watched == m_client || watched == m_text1->viewport()))
        m_handlers.mouseMove();
    return false;
}
