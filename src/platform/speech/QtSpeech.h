#pragma once
// The speech engine on Qt TextToSpeech: the desktop's speech server (speech-dispatcher,
// "speechd") where it is there, else whatever engine Qt offers first, with a German voice.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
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
    // While reading: an engine whose server has gone, or that has read for far longer
    // than the text takes, has failed; it is dropped and made anew for the next text.
    void watch();
    void fail();
    bool serverAlive() const;

    QTextToSpeech* m_engine = nullptr;
    QString m_engineName;
    QTimer m_watch;
    QElapsedTimer m_reading;
    qint64 m_longestMs = 0;
    bool m_started = false; // the engine has begun the text last given
    bool m_broken = false;  // the engine failed to start: it is not asked again
    SpeechState m_state = SpeechState::Ready;
    std::function<void(SpeechState)> m_handler;
};
