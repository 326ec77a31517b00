// The printing plugin: Qt Print Support and the printer dialog, mapped only when the
// user prints.
#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/plugins/PluginFunctions.h"
#include "platform/print/PicturePrinter.h"

extern "C" Q_DECL_EXPORT bool tavelinPrintPictureWithDialog(const QImage& picture,
                                                            QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    return printPictureOnOnePage(printer, picture);
}
