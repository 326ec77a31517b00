// Hover pictures of the image buttons.
#include "app/ImageButtons.h"
#include "app/ImageControl.h"

// Only the rest images named here are shown again; any image not in this list keeps whatever
// visibility it had.
void ImageButtons::Nullschalter() {
    for (Control rest :
         {Control::cmdOKA, Control::cmdNextTipA, Control::CommandVorA, Control::CommandZurückA})
        m_view.setImageVisible(rest, true);
}

// All rest images are shown before this one is hidden, so leaving one button for another uncovers
// the first button's rest image again.
void ImageButtons::restHover(Control restImage) {
    Nullschalter();
    m_view.setImageVisible(restImage, false);
}
