#include "app/FrmTip.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

#include "app/ImageControl.h"
#include "app/Keys.h"
#include "platform/RichTextView.h"
#include "platform/SettingsStore.h"

// --- Status bar --------------------------------------------------------------------

StatusBar1::StatusBar1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(6);
    m_label1 = new QLabel(this);
    m_label2 = new QLabel(this);
    m_label1->setTextFormat(Qt::PlainText);
    m_label2->setTextFormat(Qt::PlainText);
    m_label1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_label2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_label1->setMinimumWidth(1);
    m_label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label2->setFixedWidth(110);
    layout->addWidget(m_label1, 1);
    layout->addWidget(m_label2, 0);
    setPanel1(QStringLiteral("Zeile von Zeilenanzahl"));
}

void StatusBar1::setPanel1(const QString& text) {
    m_panel1 = text;
    m_label1->setText(text);
}

void StatusBar1::setPanel1Tip(const QString& text) {
    m_panel1Tip = text;
    m_label1->setToolTip(text);
}

void StatusBar1::setPanel2(const QString& text) {
    m_count = -1;
    m_panel2 = text;
    m_label2->setText(text);
}

void StatusBar1::showCount() {
    if (m_count < 0) return;
    if (m_countShown.isValid() && m_countShown.elapsed() < CountIntervalMs) return;
    m_countShown.start();
    m_label2->setText(QString::number(m_count));
}

// --- Window ------------------------------------------------------------------------

namespace {
QCursor svgCursor(const QString& path, int hotX, int hotY, qreal dpr) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return QCursor(Qt::PointingHandCursor);
    QPixmap pixmap(QSize(32, 32) * dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    renderer.render(&p);
    p.end();
    pixmap.setDevicePixelRatio(dpr);
    return QCursor(pixmap, hotX, hotY);
}
} // namespace

FrmTip::FrmTip(Services services, SettingsStore& store, bool modelGeometry)
    : m_services(std::move(services)), m_store(store), m_modelGeometry(modelGeometry) {
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(m_designCaption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/tavelin.svg")));
    m_timer1 = m_services.makeTimer();
    m_timer1->setEnabled(false);
    m_timer1->setHandler([this] { timerTick(); });
    buildControls();
    buildMenus();
    wireHandlers();
    // Keys reach the window before its controls.
    qApp->installEventFilter(this);
}

FrmTip::~FrmTip() {
    if (qApp) qApp->removeEventFilter(this);
}

void FrmTip::buildControls() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("frmTipClient"));
    m_client->setMouseTracking(true);
    setCentralWidget(m_client);

    // Created back to front: the background first, rest images above their twins.
    m_image1 = new ImageControl(QStringLiteral("Image1"), true, m_client);
    m_image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_webBrowser1 = new QWidget(m_client);
    m_webBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    m_webBrowser1->hide();

    m_picture1 = new QWidget(m_client);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setAutoFillBackground(true);
    QPalette white = m_picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_picture1->setPalette(white);
    m_panelIcon = new QLabel(m_picture1);
    m_panelIcon->setObjectName(QStringLiteral("Picture1Icon"));
    m_panelIcon->setGeometry(0, 0, 32, 32);
    m_panelIcon->setPixmap(QIcon(QStringLiteral(":/icons/panel.svg")).pixmap(32, 32));
    m_label1 = new QLabel(QStringLiteral("Wußten Sie schon.."), m_picture1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont labelFont = m_label1->font();
    labelFont.setBold(true);
    labelFont.setPointSizeF(labelFont.pointSizeF() * 1.3);
    m_label1->setFont(labelFont);
    m_text1 = new RichTextView(m_picture1);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setFocusPolicy(Qt::NoFocus);
    m_text1->setFrameStyle(QFrame::NoFrame);
    m_text1->viewport()->setMouseTracking(true);

    m_picture3 = new QWidget(m_client);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    m_picture3->setAutoFillBackground(true);
    m_check = new QCheckBox(QStringLiteral("HTML-Fenster"), m_picture3);
    m_check->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    m_check->setToolTip(QStringLiteral("Browser-Fenster für Dateien im Format *.htm "));
    m_check->setFocusPolicy(Qt::NoFocus);
    m_check->setAutoFillBackground(true);
    // The box is as wide as the bar's design gives it; its caption must fit.
    QFont checkFont = m_check->font();
    const int room = 1380 / TwipsPerPixel - 22; // less the box and its gap
    while (checkFont.pointSizeF() > 6 &&
           QFontMetrics(checkFont).horizontalAdvance(m_check->text()) > room)
        checkFont.setPointSizeF(checkFont.pointSizeF() - 0.5);
    m_check->setFont(checkFont);

    const auto image = [this](const char* name, int picture, const QString& tip) {
        auto* control = new ImageControl(QString::fromUtf8(name), false, m_picture3);
        control->loadPicture(picture);
        control->setToolTip(tip);
        m_images.insert(control->objectName(), control);
        return control;
    };
    image("Picture2", 114, QStringLiteral("Musik eingeschaltet"));
    image("Picture2A", 113, QStringLiteral("Musik ausgeschaltet"));
    image("CommandZurück", 116, {});
    image("CommandVor", 118, {});
    image("cmdNextTip", 120, QStringLiteral("Zufall / Los"));
    image("cmdOK", 122, QStringLiteral("Ende"));
    image("CommandZurückA", 115, {});
    image("CommandVorA", 117, {});
    image("cmdNextTipA", 119, {});
    image("cmdOKA", 121, {});
    m_image1->loadPicture(112);
    m_images.insert(QStringLiteral("Image1"), m_image1);

    const qreal dpr = qApp->devicePixelRatio();
    const QCursor hand = svgCursor(QStringLiteral(":/icons/hand.svg"), 6, 0, dpr);
    const QCursor icon = svgCursor(QStringLiteral(":/icons/tavelin.svg"), 16, 16, dpr);
    for (const char* name : {"Picture2A", "Picture2", "CommandZurück", "CommandVor", "cmdOK"})
        m_images.value(QString::fromUtf8(name))->setCursor(hand);
    m_images.value(QStringLiteral("cmdNextTip"))->setCursor(icon);
    m_check->setCursor(icon);

    m_statusBar = new StatusBar1(m_client);

    m_bounds = designBounds();
    m_inner = QSize(DesignWidth - ChromeWidth, DesignHeight - ChromeHeight);
    applyBounds();
}

// --- Controls the procedures touch -------------------------------------------------

bool FrmTip::menuChecked(const QString& name) const {
    const QAction* a = m_menus.value(name);
    return a && a->property("tavelinChecked").toBool();
}

QString FrmTip::menuTag(const QString& name) const {
    const QAction* a = m_menus.value(name);
    return a ? a->property("tavelinTag").toString() : QString();
}

void FrmTip::setMenuChecked(const QString& name, bool checked) {
    QAction* a = m_menus.value(name);
    if (!a) return;
    a->setProperty("tavelinChecked", checked);
    // Only a marked entry is checkable, so that a click does not toggle it by itself.
    a->setCheckable(checked);
    a->setChecked(checked);
}

void FrmTip::setMenuEnabled(const QString& name, bool enabled) {
    if (QAction* a = m_menus.value(name)) a->setEnabled(enabled);
}

void FrmTip::setMenuVisible(const QString& name, bool visible) {
    if (QAction* a = m_menus.value(name)) a->setVisible(visible);
}

void FrmTip::setMenuCaption(const QString& name, const QString& caption) {
    if (QAction* a = m_menus.value(name)) a->setText(caption);
}

int FrmTip::checkValue() const {
    return m_check->isChecked() ? 1 : 0;
}

void FrmTip::setCheckValue(int value) {
    const bool checked = value != 0;
    if (m_check->isChecked() == checked) return;
    m_check->setChecked(checked);
    chkLoadTipsAtStartup_Click();
}

bool FrmTip::timerEnabled() const {
    return m_timer1->isEnabled();
}

void FrmTip::setPicture1Visible(bool visible) {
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

void FrmTip::setImageVisible(const QString& name, bool visible) {
    if (ImageControl* c = m_images.value(name)) c->setVisible(visible);
}

void FrmTip::setBarColor(const QColor& color) {
    m_barColor = color;
    for (QWidget* w : {m_picture3, static_cast<QWidget*>(m_check)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, color);
        p.setColor(QPalette::Button, color);
        w->setPalette(p);
    }
}

void FrmTip::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    if (m_modelGeometry) return;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool FrmTip::loadDesign(int first) {
    static const char* const order[] = {
        "Image1",     "Picture2A",   "Picture2",   "CommandZurückA", "CommandZurück", "CommandVorA",
        "CommandVor", "cmdNextTipA", "cmdNextTip", "cmdOKA",         "cmdOK"};
    bool ok = true;
    for (int i = 0; i < 11; ++i) {
        ImageControl* c = m_images.value(QString::fromUtf8(order[i]));
        if (!c || !c->loadPicture(first + i)) ok = false;
    }
    // Unstretched images take their pictures' sizes.
    const auto fit = [this](Rect& r, const char* name) {
        const QSize s = m_images.value(QString::fromUtf8(name))->pictureSizeTwips();
        if (!s.isEmpty()) r.width = s.width(), r.height = s.height();
    };
    fit(m_bounds.picture2A, "Picture2A");
    fit(m_bounds.picture2, "Picture2");
    fit(m_bounds.commandZurückA, "CommandZurückA");
    fit(m_bounds.commandZurück, "CommandZurück");
    fit(m_bounds.commandVorA, "CommandVorA");
    fit(m_bounds.commandVor, "CommandVor");
    fit(m_bounds.cmdNextTipA, "cmdNextTipA");
    fit(m_bounds.cmdNextTip, "cmdNextTip");
    fit(m_bounds.cmdOKA, "cmdOKA");
    fit(m_bounds.cmdOK, "cmdOK");
    applyBounds();
    return ok;
}

// --- Geometry ----------------------------------------------------------------------

namespace {
QRect toPixels(const Rect& r) {
    const auto px = [](int twips) { return static_cast<int>(roundHalfEven(twips / 15.0)); };
    return QRect(px(r.left), px(r.top), std::max(0, px(r.width)), std::max(0, px(r.height)));
}
} // namespace

void FrmTip::applyBounds() {
    m_image1->setGeometry(toPixels(m_bounds.image1));
    m_picture1->setGeometry(toPixels(m_bounds.picture1));
    m_text1->setGeometry(toPixels(m_bounds.text1));
    m_label1->setGeometry(toPixels(m_bounds.label1));
    m_picture3->setGeometry(toPixels(m_bounds.picture3));
    m_webBrowser1->setGeometry(toPixels(m_bounds.webBrowser1));
    m_check->setGeometry(toPixels(m_bounds.chkLoadTipsAtStartup));
    const std::pair<const char*, const Rect*> images[] = {
        {"Picture2A", &m_bounds.picture2A},
        {"Picture2", &m_bounds.picture2},
        {"cmdOKA", &m_bounds.cmdOKA},
        {"cmdOK", &m_bounds.cmdOK},
        {"cmdNextTipA", &m_bounds.cmdNextTipA},
        {"cmdNextTip", &m_bounds.cmdNextTip},
        {"CommandVorA", &m_bounds.commandVorA},
        {"CommandVor", &m_bounds.commandVor},
        {"CommandZurückA", &m_bounds.commandZurückA},
        {"CommandZurück", &m_bounds.commandZurück}};
    for (const auto& [name, rect] : images)
        m_images.value(QString::fromUtf8(name))->setGeometry(toPixels(*rect));
    m_statusBar->setGeometry(toPixels(controlBounds(QStringLiteral("StatusBar1"))));
}

void FrmTip::applyOuterBounds() {
    if (m_modelGeometry) return;
    const QRect px = toPixels(m_outer);
    if (m_services.screen->hasWindowPositions()) move(px.topLeft());
    resize(px.size());
}

void FrmTip::resizeInner(int widthTwips, int heightTwips) {
    m_inner = QSize(widthTwips, heightTwips);
    if (m_modelGeometry) {
        m_outer.width = widthTwips + ChromeWidth;
        m_outer.height = heightTwips + ChromeHeight;
        // The widgets follow the model; their own resize events must not lay out again.
        m_applyingGeometry = true;
        m_client->setFixedSize(toPixels(Rect{0, 0, widthTwips, heightTwips}).size());
        m_applyingGeometry = false;
    }
    layoutOnResize(m_bounds, widthTwips, heightTwips - StatusBarHeight);
    applyBounds();
}

void FrmTip::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (m_modelGeometry || !m_services.screen->hasWindowPositions()) return;
    m_outer.left = frameGeometry().left() * TwipsPerPixel;
    m_outer.top = frameGeometry().top() * TwipsPerPixel;
}

QStringList FrmTip::controlNames() const {
    return {QStringLiteral("frmTip"),        QStringLiteral("Picture1"),
            QStringLiteral("Text1"),         QStringLiteral("CommonDialog1"),
            QStringLiteral("Label1"),        QStringLiteral("Picture3"),
            QStringLiteral("Timer1"),        QStringLiteral("chkLoadTipsAtStartup"),
            QStringLiteral("Picture2A"),     QStringLiteral("Picture2"),
            QStringLiteral("cmdOKA"),        QStringLiteral("cmdNextTipA"),
            QStringLiteral("CommandVorA"),   QStringLiteral("CommandZurückA"),
            QStringLiteral("CommandZurück"), QStringLiteral("CommandVor"),
            QStringLiteral("cmdNextTip"),    QStringLiteral("cmdOK"),
            QStringLiteral("StatusBar1"),    QStringLiteral("WebBrowser1"),
            QStringLiteral("Image1")};
}

Rect FrmTip::controlBounds(const QString& n) const {
    if (n == QLatin1String("frmTip")) return m_outer;
    if (n == QLatin1String("Picture1")) return m_bounds.picture1;
    if (n == QLatin1String("Text1")) return m_bounds.text1;
    if (n == QLatin1String("Label1")) return m_bounds.label1;
    if (n == QLatin1String("Picture3")) return m_bounds.picture3;
    if (n == QLatin1String("chkLoadTipsAtStartup")) return m_bounds.chkLoadTipsAtStartup;
    if (n == QLatin1String("Picture2A")) return m_bounds.picture2A;
    if (n == QLatin1String("Picture2")) return m_bounds.picture2;
    if (n == QLatin1String("cmdOKA")) return m_bounds.cmdOKA;
    if (n == QLatin1String("cmdNextTipA")) return m_bounds.cmdNextTipA;
    if (n == QLatin1String("CommandVorA")) return m_bounds.commandVorA;
    if (n == QStringLiteral("CommandZurückA")) return m_bounds.commandZurückA;
    if (n == QStringLiteral("CommandZurück")) return m_bounds.commandZurück;
    if (n == QLatin1String("CommandVor")) return m_bounds.commandVor;
    if (n == QLatin1String("cmdNextTip")) return m_bounds.cmdNextTip;
    if (n == QLatin1String("cmdOK")) return m_bounds.cmdOK;
    if (n == QLatin1String("WebBrowser1")) return m_bounds.webBrowser1;
    if (n == QLatin1String("Image1")) return m_bounds.image1;
    if (n == QLatin1String("StatusBar1"))
        return Rect{0, m_inner.height() - StatusBarHeight, m_inner.width(), StatusBarHeight};
    return Rect{};
}

bool FrmTip::controlVisible(const QString& n) const {
    if (n == QLatin1String("frmTip")) return isVisible() || m_modelGeometry;
    if (n == QLatin1String("Picture1")) return m_picture1Visible;
    if (n == QLatin1String("WebBrowser1")) return m_browserVisible;
    if (n == QLatin1String("Text1")) return !m_text1->isHidden();
    if (n == QLatin1String("CommonDialog1") || n == QLatin1String("Timer1")) return false;
    if (ImageControl* c = m_images.value(n)) return !c->isHidden();
    return true;
}

QStringList FrmTip::imageNames() const {
    return {QStringLiteral("Image1"),        QStringLiteral("Picture2A"),
            QStringLiteral("Picture2"),      QStringLiteral("CommandZurückA"),
            QStringLiteral("CommandZurück"), QStringLiteral("CommandVorA"),
            QStringLiteral("CommandVor"),    QStringLiteral("cmdNextTipA"),
            QStringLiteral("cmdNextTip"),    QStringLiteral("cmdOKA"),
            QStringLiteral("cmdOK")};
}

int FrmTip::pictureOf(const QString& name) const {
    const ImageControl* c = m_images.value(name);
    return c ? c->pictureNumber() : 0;
}

// --- Commands during a read --------------------------------------------------------

void FrmTip::runOrDefer(std::function<void()> command) {
    // A command that comes while a file is read waits until the read has ended or
    // been cancelled: run at once, it could start a second read that empties and
    // refills the same verse list while the first one is still filling it.
    if (readRunning()) {
        m_deferred.push_back(std::move(command));
        return;
    }
    ++m_commandDepth;
    command();
    --m_commandDepth;
    // What waited runs once the command that read has finished all its steps.
    if (m_commandDepth == 0) runDeferred();
}

void FrmTip::runDeferred() {
    while (!readRunning() && m_commandDepth == 0 && !m_deferred.empty()) {
        auto command = std::move(m_deferred.front());
        m_deferred.erase(m_deferred.begin());
        runOrDefer(std::move(command));
    }
}

// --- Events ------------------------------------------------------------------------

void FrmTip::closeEvent(QCloseEvent* event) {
    if (readRunning()) {
        // Let the read stop first; the window closes as soon as it has.
        m_state.SearchFlag = 0;
        event->ignore();
        m_deferred.push_back([this] { close(); });
        return;
    }
    unload();
    event->accept();
    emit closed();
}

bool FrmTip::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat()) return false;
        const int code = vbKeyCode(key);
        if (code != 0) keyUp(code, vbShiftState(key->modifiers()));
        return false;
    }
    if (watched == m_client && event->type() == QEvent::Resize && !m_modelGeometry &&
        !m_applyingGeometry) {
        resizeInner(m_client->width() * TwipsPerPixel, m_client->height() * TwipsPerPixel);
        m_outer.width = frameGeometry().width() * TwipsPerPixel;
        m_outer.height = frameGeometry().height() * TwipsPerPixel;
        return false;
    }
    if (event->type() == QEvent::MouseMove &&
        (watched == m_client || watched == m_text1->viewport()))
        Nullschalter();
    return false;
}
