// The mail command's address; see MailAddress.h.
#include "text/files/MailAddress.h"

#include <QRegularExpression>
#include <QUrl>

namespace files {

// Only window kinds 1 and 2 set `hasBody`; kind 3 and any other value give a subject alone. Each
// instruction starts with a blank, so product name "X" and kind 1 give the subject "X Nur-Text =
// 1) ...".
MailFields mailFields(int windowKind, const QString& productName, const QString& plainText) {
    MailFields f;
    QString instruction;
    switch (windowKind) {
    case 1:
        instruction = QStringLiteral(" Nur-Text = 1) In Textfenster klicken. 2) Menü Bearbeiten: "
                                     "Alles markieren. Einfügen.");
        f.hasBody = true;
        break;
    case 2:
        instruction = QStringLiteral(" RTF-Text = 1) In Textfenster klicken. 2) Menü Bearbeiten: "
                                     "Alles markieren. Einfügen.");
        f.hasBody = true;
        break;
    case 3:
        instruction = QStringLiteral(" HTML-Text = 1) Quelltext-Fenster wählen + reinklicken. 2) "
                                     "Menü Bearbeiten: Alles markieren. Einfügen.");
        break;
    default:
        instruction = QStringLiteral(
            " 1) In Textfenster klicken. 2) Menü Bearbeiten: Alles markieren. Einfügen.");
        break;
    }
    f.subject = productName + instruction;
    if (f.hasBody) {
        QString verse = plainText;
        // Tabs become three blanks, and the body starts with a blank, as the subject's instruction
        // does.
        verse.replace(QLatin1Char('\t'), QStringLiteral("   "));
        f.body = QLatin1Char(' ') + verse;
    }
    return f;
}

namespace {
QString encodeField(const QString& text) {
    // Every line end is sent as CR LF, as a mail body requires.
    QString normal = text;
    // CR LF comes first in the alternation, so a CR LF pair is matched whole and stays one line
    // end instead of becoming two. Unicode line and paragraph separators become CR LF too.
    normal.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n|\u2029|\u2028")),
                   QStringLiteral("\r\n"));
    // `toPercentEncoding` encodes the UTF-8 bytes and escapes every character except the
    // unreserved ones, so "&" becomes %26 and CR LF becomes %0D%0A; the result is ASCII, so
    // reading it as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(normal));
}
} // namespace

QString mailAddress(const MailFields& fields) {
    QString address = QStringLiteral("mailto:?Subject=") + encodeField(fields.subject);
    // Without `hasBody` no "&body=" field is written at all, not even an empty one.
    if (fields.hasBody) address += QStringLiteral("&body=") + encodeField(fields.body);
    return address;
}

} // namespace files
