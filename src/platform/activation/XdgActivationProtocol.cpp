// The protocol's interface tables, as wayland-scanner writes them for C, compiled here
// after the header so that they keep the external linkage the header declares.
#include "xdg-activation-v1-client-protocol.h"

#include "xdg-activation-v1-protocol.c"
