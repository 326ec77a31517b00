// Probe of the include layering: compiled, never linked.
#include "platform/SettingsStore.h"

// The layer above: not found from here.
#include "app/FrmTip.h"
