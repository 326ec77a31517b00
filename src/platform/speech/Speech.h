#pragma once
// Reading a text aloud, as the program sees it. The program uses Qt's speech engines
// (QtSpeech.h, in a plugin loaded on first use); the automation driver puts a
// scripted one in its place.
#include <QString>
#include <functional>

enum class SpeechState {
    Ready,    // nothing is read
    Speaking, // a text is read
    Failed,   // the engine gave up; nothing is read
};

class ISpeech {
  public:
    virtual ~ISpeech() = default;
    // Whether an engine is there to read: asked without starting one, so a program that
    // never reads starts no speech server.
    virtual bool available() = 0;
    // Reads the text in German, in place of whatever is read now. An engine that cannot
    // start or breaks off ends in Failed (reported through the handler).
    virtual void say(const QString& text) = 0;
    // Stops reading at once; nothing happens when nothing is read.
    virtual void stop() = 0;
    virtual SpeechState state() const = 0;
    // Called on the user-interface thread whenever the state changes.
    virtual void setStateHandler(std::function<void(SpeechState)> handler) = 0;
};
