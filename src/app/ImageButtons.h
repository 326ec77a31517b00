#pragma once
// The image buttons' hover pictures: a rest image lies above its pointer image and
// is hidden while the pointer is on it.
#include "app/FrmTipView.h"

class ImageButtons {
  public:
    explicit ImageButtons(IFrmTipView& view) : m_view(view) {}

    // Shows every rest image again.
    void Nullschalter();
    void restHover(Control restImage);

  private:
    IFrmTipView& m_view;
};
