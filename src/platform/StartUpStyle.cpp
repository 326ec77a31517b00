/*
 * Defers loading of the menu bar's overflow-button icon until it is first drawn, measured or
 * queried. For the two toolbar extension pixmaps, standardIcon returns an icon whose engine holds
 * a factory instead of the picture; every other pixmap comes straight from the proxied style. On
 * its first use, DeferredIconEngine calls that factory once and keeps the result, and every
 * override forwards to the kept icon.
 */
#include "platform/StartUpStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <functional>

namespace {

// An icon that is made by `make` the first time it is drawn or measured.
class DeferredIconEngine : public QIconEngine {
  public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // The copy carries the pending factory as well, so a clone made before the first draw builds
    // its own icon separately.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    // The factory is cleared after its single call, so later calls reuse m_icon. Calls such as
    // isNull or availableSizes also trigger the build.
    const QIcon& icon() {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

} // namespace

QIcon StartUpStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // No widget is kept: it may be gone when the icon is first drawn.
    QPointer<QStyle> base(baseStyle());
    // Only the base style is captured, through a QPointer: if that style is destroyed before the
    // first draw, the factory yields a null icon instead of touching a freed object.
    return QIcon(new DeferredIconEngine([base, icon]() -> QIcon {
        return base ? base->standardIcon(icon, nullptr, nullptr) : QIcon();
    }));
}
