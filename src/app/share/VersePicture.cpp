/*
 * Turns the verse on screen into a PNG picture, either onto the clipboard or into a file.
 * picture() picks the source: the text window's own drawing while the web browser is hidden, else
 * the browser's page, with the window marked busy meanwhile. Saving takes the picture before the
 * save dialog opens, checks the chosen path with refusal(), encodes it with pngBytes() and writes
 * it atomically; any refusal or failure ends in one message box naming the path and the reason.
 */
#include "app/share/VersePicture.h"

#include <QBuffer>
#include <QFileInfo>

#include "platform/FileServices.h"
#include "text/html/HtmlPage.h"

namespace {
const QString DialogTitle = QStringLiteral("Vers als Bild speichern");
const QString DefaultName = QStringLiteral("Vers.png");
const QString PngFilter = QStringLiteral("PNG-Bild (*.png)|*.png|");

// Why a picture cannot go to `path`, or "" when nothing speaks against trying.
QString refusal(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // The checks run in this order and the first that matches gives the reason: no folder, a
    // folder under the name, a read-only folder, a read-only file.
    if (!Files::folderExists(folder)) return QStringLiteral("Den Ordner gibt es nicht.");
    if (info.isDir()) return QStringLiteral("Unter diesem Namen steht ein Ordner.");
    if (Files::folderMarkedReadOnly(folder))
        return QStringLiteral("Der Ordner ist schreibgeschützt.");
    if (Files::markedReadOnly(path)) return QStringLiteral("Die Datei ist schreibgeschützt.");
    return QString();
}
} // namespace

VersePicture::VersePicture(IFrmTipView& view, const Paths& paths, IBrowserView& browser,
                           IClipboard& clipboard, IDialogs& dialogs)
    : m_view(view), m_paths(paths), m_browser(browser), m_clipboard(clipboard), m_dialogs(dialogs) {
}

QImage VersePicture::picture() {
    if (!m_view.visible(Control::WebBrowser1)) return m_view.versePicture(Density);
    // The web engine draws the page again, which takes a moment.
    m_view.setBusy(true);
    QImage page = m_browser.picture(Density);
    m_view.setBusy(false);
    return page;
}

QByteArray VersePicture::pngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding gives an empty array, which mnuAlsBildSpeichern_Click takes as a failed
    // write.
    if (!image.save(&buffer, "PNG")) return QByteArray();
    return png;
}

void VersePicture::mnuAlsBild_Click() {
    const QImage image = picture();
    // A null picture leaves the clipboard as it was, and nothing is reported.
    if (!image.isNull()) m_clipboard.setImage(image);
}

void VersePicture::mnuAlsBildSpeichern_Click() {
    // The verse shown at the click, even if the timer moves on while the dialog is open.
    const QImage image = picture();
    const std::optional<QString> chosen = m_dialogs.saveFile(
        {DialogTitle, m_paths.picturesFolder, DefaultName, PngFilter, QStringLiteral("png")});
    // A cancelled dialog gives no value; an empty name is treated the same way, and both end
    // silently.
    if (!chosen || chosen->isEmpty()) return;
    QString why = refusal(*chosen);
    if (why.isEmpty()) {
        const QByteArray png = pngBytes(image);
        if (!png.isEmpty() && Files::writeFileAtomically(*chosen, png)) {
            m_view.setPanel1(QStringLiteral("Bild gespeichert: ") + QFileInfo(*chosen).fileName());
            return;
        }
        // Reached only when refusal() found nothing but encoding gave no bytes or the atomic write
        // failed.
        why = QStringLiteral("Die Datei ließ sich nicht schreiben.");
    }
    m_dialogs.messageBox(html::productName(),
                         QStringLiteral("Das Bild wurde nicht gespeichert:\r\n") + *chosen +
                             QStringLiteral("\r\n\r\n") + why,
                         MsgButtons::Ok, MsgIcon::None, 1);
}
