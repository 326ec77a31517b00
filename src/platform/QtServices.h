#pragma once
// The program's real desktop services, on Qt.
#include "platform/Services.h"

// Paths for the running program: the program folder is the executable's folder,
// the user's folders follow the XDG rules.
Paths realPaths();
Services makeQtServices(const Paths& paths);
