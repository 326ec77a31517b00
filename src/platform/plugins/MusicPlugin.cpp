// The sound plugin: Qt Multimedia and its back ends are mapped only when music plays.
#include "platform/music/QtMusicService.h"
#include "platform/plugins/PluginFunctions.h"

extern "C" Q_DECL_EXPORT IMusicService* tavelinCreateMusicService() {
    return new QtMusicService;
}
