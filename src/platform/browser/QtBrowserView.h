#pragma once
// The real browser view: the web engine, loaded from its plugin the first time the
// container is shown, with the page transitions drawn over it.
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/Services.h"

class BrowserEngine;
class QLabel;
class TransitionOverlay;

std::shared_ptr<IBrowserView> makeQtBrowserView();

// Where the plugin is looked for: $TAVELIN_BROWSER_PLUGIN when set; else, installed,
// in the installed lib folder (PREFIX/lib/tavelin); else beside the running program,
// else in the folder the build put it in.
QStringList browserPluginCandidates();
