#pragma once
// The desktop's own style, with one change: the menu bar's overflow button gets its
// icon only when the button is first drawn. A menu bar asks for that icon as soon as
// it is made, and Qt's icon loading then opens every image-format plugin to find the
// one that reads it: work a start never needs, since a window wide enough for its
// menus never shows the button.
#include <QProxyStyle>

class StartUpStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
