// Probe of the include layering: compiled, never linked.
#include "rtf/RtfReader.h"
