#pragma once
// The program's real desktop services, on Qt.
#include "platform/Services.h"

// Paths for the running program: the program folder is the executable's folder in the
// build tree and $XDG_DATA_HOME/Tavelin when installed (see ProgramFolder.h), the
// user's folders follow the XDG rules.
// The application's name, settings folder name, locale and closing rule, as the
// program and whatever stands in for it at start (the start-up benchmarks) set them.
void setUpApplication();
Paths realPaths();
Services makeQtServices(const Paths& paths);
// Whether the running platform lets programs place their windows: Wayland does not.
bool platformPlacesWindows();
