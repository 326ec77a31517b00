#pragma once
// The "mailto:" address of the "E-Mail" command: the product name and an instruction as
// the subject and, for the text and RTF windows, the verse as the body. Subject and body
// are percent-encoded as UTF-8 (RFC 6068), so that "&", "?", "#" or a line break in a
// verse stay in the body instead of starting a new field, a fragment, or cutting it.
#include <QString>

namespace files {

struct MailFields {
    QString subject;
    QString body; // empty when the window kind sends no body
    bool hasBody = false;
};

// The subject and body a mail program shows, for window kind 1 (text), 2 (RTF),
// 3 (HTML) or another value; plainText is the text view's plain text.
MailFields mailFields(int windowKind, const QString& productName, const QString& plainText);

// "mailto:?Subject=…&body=…" with both fields encoded; line breaks become %0D%0A.
QString mailAddress(const MailFields& fields);

} // namespace files
