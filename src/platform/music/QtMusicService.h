#pragma once
// The background music on Qt Multimedia: a QMediaPlayer with its audio output,
// repeating the file endlessly.
#include "platform/music/MusicService.h"
#include <QObject>
#include <memory>

class QMediaPlayer;
class QAudioOutput;
class QTimer;

class QtMusicService : public QObject, public IMusicService {
    Q_OBJECT
  public:
    // A file the backend neither plays nor rejects within this time counts as
    // failed, so that a stuck decoder never leaves the state at Loading.
    static constexpr int kStartTimeoutMs = 5000;

    explicit QtMusicService(QObject* parent = nullptr);
    ~QtMusicService() override;

    void play(const QString& path) override;
    void unload() override;
    bool isLoaded() const override { return m_player != nullptr; }
    QString lastFile() const override { return m_file; }
    MusicState state() const override { return m_state; }
    void setStateHandler(std::function<void(MusicState)> handler) override;

    // The player itself, for tests that look at its source and loop count.
    const QMediaPlayer* player() const { return m_player.get(); }

  private:
    void setState(MusicState state);
    void onStatus();
    void fail();
    void discardPlayer(); // stops the player and reports Failed once

    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QTimer> m_startTimer;
    QString m_file;
    MusicState m_state = MusicState::Stopped;
    std::function<void(MusicState)> m_handler;
};
