// The speech plugin: Qt TextToSpeech and its engines are mapped only when the program
// asks whether it can read aloud.
#include "platform/plugins/PluginFunctions.h"
#include "platform/speech/QtSpeech.h"

extern "C" Q_DECL_EXPORT ISpeech* tavelinCreateSpeech() {
    return new QtSpeech;
}
