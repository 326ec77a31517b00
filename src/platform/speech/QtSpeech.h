#pragma once
// The speech engine on Qt TextToSpeech: the desktop's speech server (speech-dispatcher,
// "speechd") where it is there, else whatever engine Qt offers first, with a German voice.
#include <QObject>
#include <memory>

#include "platform/speech/Speech.h"

class QTextToSpeech;

class QtSpeech : public QObject, public ISpeech {
  public:
    QtSpeech();
    ~QtSpeech() override;

    bool available() override;
    void say(const QString& text) override;
    void stop() override;
    SpeechState state() const override { return m_state; }
    void setStateHandler(std::function<void(SpeechState)> handler) override;

    // The engine the program asks for first, and whether any engine is installed.
    static QString preferredEngine();

  private:
    bool engine(); // made on first use; false when it cannot work
    void setState(SpeechState state);

    QTextToSpeech* m_engine = nullptr;
    bool m_broken = false; // the engine failed to start: it is not asked again
    SpeechState m_state = SpeechState::Ready;
    std::function<void(SpeechState)> m_handler;
};
