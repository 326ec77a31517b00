// Background music on Qt Multimedia. The player is made on first use and discarded
// on unload, like a hidden window that is loaded to play and unloaded to stop.
#include "platform/music/QtMusicService.h"
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

QtMusicService::QtMusicService(QObject* parent) : QObject(parent) {}

QtMusicService::~QtMusicService() {
    // Quietly: the owner that listens to the state may be going away too.
    if (m_player) discardPlayer();
}

void QtMusicService::setStateHandler(std::function<void(MusicState)> handler) {
    m_handler = std::move(handler);
}

void QtMusicService::setState(MusicState state) {
    if (state == m_state) return;
    m_state = state;
    if (m_handler) m_handler(state);
}

void QtMusicService::play(const QString& path) {
    // A player that failed may still hold its error and deliver late signals of the
    // old file; a fresh one starts clean.
    if (m_player && m_state == MusicState::Failed) discardPlayer();
    if (!m_player) {
        m_player = std::make_unique<QMediaPlayer>();
        m_output = std::make_unique<QAudioOutput>();
        m_player->setAudioOutput(m_output.get());
        m_player->setLoops(QMediaPlayer::Infinite);
        m_startTimer = std::make_unique<QTimer>();
        m_startTimer->setSingleShot(true);
        connect(m_startTimer.get(), &QTimer::timeout, this, [this] {
            if (m_state == MusicState::Loading) fail();
        });
        connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this] { onStatus(); });
        connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, [this] { onStatus(); });
        connect(m_player.get(), &QMediaPlayer::errorOccurred, this, [this] { fail(); });
    }
    m_file = path;
    m_player->stop();
    setState(MusicState::Loading);
    // A path that names no readable file is given to the player all the same (it
    // stays silent), but fails at once instead of waiting for the backend. Some
    // backends report a file they cannot open while the source is set; play() must
    // not follow then, or they claim to play nothing.
    const QFileInfo info(path);
    const bool readable = info.isFile() && info.isReadable();
    m_player->setSource(QUrl::fromLocalFile(path));
    if (!readable || m_player->error() != QMediaPlayer::NoError) {
        fail();
        return;
    }
    if (m_state != MusicState::Loading) return;
    m_startTimer->start(kStartTimeoutMs);
    m_player->play();
    onStatus();
}

void QtMusicService::fail() {
    if (m_startTimer) m_startTimer->stop();
    if (m_state == MusicState::Failed) return;
    setState(MusicState::Failed);
    if (m_player) m_player->stop();
}

void QtMusicService::onStatus() {
    if (!m_player || m_state == MusicState::Failed) return;
    const auto status = m_player->mediaStatus();
    if (status == QMediaPlayer::InvalidMedia || m_player->error() != QMediaPlayer::NoError) {
        fail();
        return;
    }
    if (m_player->playbackState() == QMediaPlayer::PlayingState &&
        (status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::BufferingMedia ||
         status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::EndOfMedia)) {
        m_startTimer->stop();
        setState(MusicState::Playing);
    }
}

void QtMusicService::discardPlayer() {
    m_startTimer->stop();
    m_player->disconnect(this);
    m_player->stop();
    m_player.reset();
    m_output.reset();
    m_startTimer.reset();
}

void QtMusicService::unload() {
    if (!m_player) return;
    discardPlayer();
    setState(MusicState::Stopped);
}
