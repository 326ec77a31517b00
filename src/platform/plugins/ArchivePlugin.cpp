// The archive plugin: libarchive and its compression libraries, mapped only when a
// supplement is unpacked.
#include "platform/plugins/PluginFunctions.h"

extern "C" Q_DECL_EXPORT ISupplementUnpacker* tavelinCreateSupplementUnpacker() {
    return new ArchiveUnpacker;
}
