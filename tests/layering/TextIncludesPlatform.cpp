// Probe of the include layering: compiled, never linked.
#include "text/LineReader.h"

// The layer above: not found from here.
#include "platform/SettingsStore.h"
