#pragma once
// The short help shown in the text view when the help page is missing.
#include <QString>

namespace html {

// The help text for the missing page at `helpPath` (the program folder, "/",
// "Hilfe.htm"): lines joined by CR LF, two CR LF at the end. Shown in 12-point type.
QString builtInHelpText(const QString& helpPath);

// The status-line text for the missing page: its path and " Nicht gefunden!".
QString helpNotFoundStatus(const QString& helpPath);

} // namespace html
