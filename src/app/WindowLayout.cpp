// Hover pictures of the image buttons.
#include "app/FrmTip.h"
#include "app/ImageControl.h"

void FrmTip::Nullschalter() {
    for (const char* name : {"cmdOKA", "cmdNextTipA", "CommandVorA", "CommandZurückA"})
        setImageVisible(QString::fromUtf8(name), true);
}

void FrmTip::restHover(const QString& restImage) {
    Nullschalter();
    setImageVisible(restImage, false);
}
