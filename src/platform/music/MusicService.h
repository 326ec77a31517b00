#pragma once
// The background music player as the program sees it: one file at a time, repeating
// until it is unloaded. The program uses the Qt player (QtMusicService.h); the
// automation driver can put a scripted one in its place.
#include <QString>
#include <functional>

enum class MusicState {
    Stopped, // not loaded, or loaded and stopped
    Loading, // given a file, not yet playing
    Playing, // the file plays (and starts again at its end)
    Failed,  // the file is missing, unreadable or not audio; nothing plays
};

class IMusicService {
  public:
    virtual ~IMusicService() = default;
    // Loads the player when needed and starts the file at once, from its beginning,
    // even when something else plays. A path that cannot be played ends in Failed.
    virtual void play(const QString& path) = 0;
    // Stops and discards the player; nothing happens when it is not loaded.
    virtual void unload() = 0;
    virtual bool isLoaded() const = 0;
    // The path last given to play(), exactly as given.
    virtual QString lastFile() const = 0;
    virtual MusicState state() const = 0;
    // Called on the user-interface thread whenever the state changes, so that a
    // failure found only after play() returned can still be reported.
    virtual void setStateHandler(std::function<void(MusicState)> handler) = 0;
};
