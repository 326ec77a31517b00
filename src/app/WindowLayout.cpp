// Hover pictures of the image buttons.
#include "app/FrmTip.h"
#include "app/ImageControl.h"

// Makes all four rest images visible, so each covers its twin again.
void FrmTip::Nullschalter() {
    for (Control rest :
         {Control::cmdOKA, Control::cmdNextTipA, Control::CommandVorA, Control::CommandZurückA})
        setImageVisible(rest, true);
}

// Resets every button, then hides one rest image to uncover its twin beneath.
void FrmTip::restHover(Control restImage) {
    Nullschalter();
    setImageVisible(restImage, false);
}
