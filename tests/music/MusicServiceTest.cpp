// The background music player on the real Qt backend, without a sound card: the
// tests look at the player's state and the file it was given, not at the sound.
#include "platform/music/QtMusicService.h"
#include "platform/plugins/LazyServices.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "MusicServiceTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return &instance;
}

// Runs the event loop until the state is one of the settled ones or time is up.
MusicState settle(IMusicService& music, int maxMs = 3 * QtMusicService::kStartTimeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (music.state() == MusicState::Loading && clock.elapsed() < maxMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return music.state();
}

const QString kSample = QStringLiteral(TAVELIN_SAMPLE_MUSIC);
const QString kNotAudio = QStringLiteral(TAVELIN_TEST_DATA "/music/kein-audio.wav");

class MusicService : public ::testing::Test {
  protected:
    void SetUp() override { app(); }
};

TEST_F(MusicService, StartsLoadedAndStopped) {
    QtMusicService music;
    EXPECT_FALSE(music.isLoaded());
    EXPECT_EQ(music.state(), MusicState::Stopped);
    music.unload(); // unloading what is not loaded is harmless
    EXPECT_FALSE(music.isLoaded());
}

TEST_F(MusicService, SampleMusicPlaysAndRepeats) {
    QtMusicService music;
    std::vector<MusicState> seen;
    music.setStateHandler([&](MusicState s) { seen.push_back(s); });
    music.play(kSample);
    EXPECT_TRUE(music.isLoaded());
    EXPECT_EQ(music.lastFile(), kSample);
    ASSERT_NE(music.player(), nullptr);
    EXPECT_EQ(music.player()->source(), QUrl::fromLocalFile(kSample));
    EXPECT_EQ(music.player()->loops(), QMediaPlayer::Infinite);
    EXPECT_EQ(settle(music), MusicState::Playing);
    EXPECT_EQ(music.player()->playbackState(), QMediaPlayer::PlayingState);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), MusicState::Loading);
    EXPECT_EQ(seen.back(), MusicState::Playing);

    music.unload();
    EXPECT_FALSE(music.isLoaded());
    EXPECT_EQ(music.state(), MusicState::Stopped);
    EXPECT_EQ(seen.back(), MusicState::Stopped);
}

// Files that cannot be played end in Failed, and the handler hears of it, so the
// status line can say so; the path is still the one given.
TEST_F(MusicService, UnplayableFilesFail) {
    const QString cases[] = {
        kNotAudio, QStringLiteral(TAVELIN_TEST_DATA "/music/gibt es nicht.wav"),
        QStringLiteral(TAVELIN_TEST_DATA "/music"), // a folder, as the default gives
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        QtMusicService music;
        bool heard = false;
        music.setStateHandler([&](MusicState s) { heard |= s == MusicState::Failed; });
        music.play(path);
        EXPECT_TRUE(music.isLoaded());
        EXPECT_EQ(music.lastFile(), path);
        EXPECT_EQ(music.player()->source(), QUrl::fromLocalFile(path));
        EXPECT_EQ(settle(music), MusicState::Failed);
        EXPECT_TRUE(heard);
    }
}

// A new file while music plays starts that file; a good file after a bad one plays.
TEST_F(MusicService, NewFileReplacesTheOldOne) {
    QtMusicService music;
    music.play(kNotAudio);
    EXPECT_EQ(settle(music), MusicState::Failed);
    music.play(kSample);
    EXPECT_EQ(music.lastFile(), kSample);
    EXPECT_EQ(music.player()->source(), QUrl::fromLocalFile(kSample));
    EXPECT_EQ(settle(music), MusicState::Playing);
    music.play(kNotAudio);
    EXPECT_EQ(settle(music), MusicState::Failed);
    EXPECT_NE(music.player()->playbackState(), QMediaPlayer::PlayingState);
}

// The program holds a stand-in that loads the sound plugin when music first plays; the
// plugin's player then does the work, its states reach the program's handler.
TEST_F(MusicService, ProgramPlaysThroughThePlugin) {
    LazyMusicService music;
    std::vector<MusicState> seen;
    music.setStateHandler([&](MusicState s) { seen.push_back(s); });
    EXPECT_FALSE(music.isLoaded());
    EXPECT_EQ(music.state(), MusicState::Stopped);
    music.play(kSample);
    EXPECT_TRUE(music.isLoaded());
    EXPECT_EQ(music.lastFile(), kSample);
    EXPECT_EQ(settle(music), MusicState::Playing);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), MusicState::Playing);
    music.unload();
    EXPECT_FALSE(music.isLoaded());
    EXPECT_EQ(music.state(), MusicState::Stopped);
}

} // namespace
