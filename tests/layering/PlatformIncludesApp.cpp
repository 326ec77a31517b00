// Probe of the include layering: compiled, never linked.
#include "platform/SettingsStore.h"
#include "app/FrmTip.h"
