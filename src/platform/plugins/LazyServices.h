#pragma once
// The sound and archive services as the program holds them from its start: stand-ins
// that load their plugin the first time they are used and then pass every call on.
#include <memory>

#include "platform/archive/SupplementUnpacker.h"
#include "platform/music/MusicService.h"
#include "platform/speech/Speech.h"

class QImage;
class QWidget;

class LazyMusicService : public IMusicService {
  public:
    void play(const QString& path) override;
    void unload() override;
    bool isLoaded() const override;
    QString lastFile() const override;
    MusicState state() const override;
    void setStateHandler(std::function<void(MusicState)> handler) override;

  private:
    std::unique_ptr<IMusicService> m_player;
    bool m_missing = false; // the plugin was asked for and could not be loaded
    QString m_lastFile;
    std::function<void(MusicState)> m_handler;
};

// Reading aloud: the plugin is loaded when the program first asks whether it can read.
class LazySpeech : public ISpeech {
  public:
    bool available() override;
    void say(const QString& text) override;
    void stop() override;
    SpeechState state() const override;
    void setStateHandler(std::function<void(SpeechState)> handler) override;

  private:
    bool load();

    std::unique_ptr<ISpeech> m_speech;
    bool m_missing = false; // the plugin was asked for and could not be loaded
    std::function<void(SpeechState)> m_handler;
};

class LazyUnpacker : public ISupplementUnpacker {
  public:
    UnpackResult unpack(const QString& archivePath, const QString& targetFolder,
                        const UnpackProgress& progress) override;

  private:
    std::unique_ptr<ISupplementUnpacker> m_unpacker;
};

// The printer dialog and the print, from the printing plugin; false when the dialog was
// cancelled, nothing was printed, or printing is not available (the user is told).
bool printPictureWithDialog(const QImage& picture, QWidget* parent);
