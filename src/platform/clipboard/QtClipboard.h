#pragma once
// The desktop's clipboard.
#include <memory>

#include "platform/Services.h"

std::shared_ptr<IClipboard> makeQtClipboard();
