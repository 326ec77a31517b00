// Probe of the include layering: compiled, never linked.
#include "text/LineReader.h"
#include "platform/SettingsStore.h"
