/*
 * Each Lazy class holds no service until its first real use, then resolves the plugin's factory by
 * symbol, creates the service and forwards calls to it. For music and speech a failed resolve sets
 * m_missing, so the plugin is not looked for again and calls fail at once. The unpacker keeps no
 * such flag and retries on every call, reporting the loader's reason. A state handler set before
 * loading is kept and given to the service when it is made, so setStateHandler may come before or
 * after first use.
 */
#include "platform/plugins/LazyServices.h"

#include <QMessageBox>
#include <QWidget>

#include "platform/plugins/PluginFunctions.h"
#include "platform/plugins/PluginLibrary.h"

// The path is kept before loading so that lastFile() and state() can answer even when no player
// could be made.
void LazyMusicService::play(const QString& path) {
    m_lastFile = path;
    if (!m_player && !m_missing) {
        if (auto create =
                resolvePluginFunction<CreateMusicService>(MusicPlugin, CreateMusicServiceSymbol)) {
            m_player.reset(create());
            if (m_handler) m_player->setStateHandler(m_handler);
        } else {
            m_missing = true;
        }
    }
    if (m_player) {
        m_player->play(path);
    } else if (m_handler) {
        // Without the plugin nothing can play: the same outcome as an unplayable file.
        m_handler(MusicState::Failed);
    }
}

void LazyMusicService::unload() {
    if (m_player) m_player->unload();
}

bool LazyMusicService::isLoaded() const {
    return m_player && m_player->isLoaded();
}

QString LazyMusicService::lastFile() const {
    return m_player ? m_player->lastFile() : m_lastFile;
}

// Without a player: Failed only once play was tried and the plugin was missing; Stopped before any
// play.
MusicState LazyMusicService::state() const {
    if (m_player) return m_player->state();
    return m_missing && !m_lastFile.isEmpty() ? MusicState::Failed : MusicState::Stopped;
}

void LazyMusicService::setStateHandler(std::function<void(MusicState)> handler) {
    m_handler = std::move(handler);
    if (m_player) m_player->setStateHandler(m_handler);
}

// Returns true while an engine exists; m_missing makes a failed load final for the rest of the
// object's life.
bool LazySpeech::load() {
    if (m_speech) return true;
    if (m_missing) return false;
    if (auto create = resolvePluginFunction<CreateSpeech>(SpeechPlugin, CreateSpeechSymbol)) {
        m_speech.reset(create());
        if (m_handler) m_speech->setStateHandler(m_handler);
        return true;
    }
    m_missing = true;
    return false;
}

// Asking whether speech is available is what loads the plugin.
bool LazySpeech::available() {
    return load() && m_speech->available();
}

void LazySpeech::say(const QString& text) {
    if (load()) {
        m_speech->say(text);
    } else if (m_handler) {
        m_handler(SpeechState::Failed);
    }
}

void LazySpeech::stop() {
    if (m_speech) m_speech->stop();
}

// Before loading, or without the plugin, it reports Ready.
SpeechState LazySpeech::state() const {
    return m_speech ? m_speech->state() : SpeechState::Ready;
}

void LazySpeech::setStateHandler(std::function<void(SpeechState)> handler) {
    m_handler = std::move(handler);
    if (m_speech) m_speech->setStateHandler(m_handler);
}

// Without the plugin each call tries again and returns Failed, with the loader's reason in the
// message.
UnpackResult LazyUnpacker::unpack(const QString& archivePath, const QString& targetFolder,
                                  const UnpackProgress& progress) {
    if (!m_unpacker) {
        QString error;
        auto create = resolvePluginFunction<CreateSupplementUnpacker>(
            ArchivePlugin, CreateSupplementUnpackerSymbol, &error);
        if (!create) {
            UnpackResult result;
            result.status = UnpackResult::Status::Failed;
            result.message = QStringLiteral("Das Modul zum Entpacken fehlt (%1).").arg(error);
            return result;
        }
        m_unpacker.reset(create());
    }
    return m_unpacker->unpack(archivePath, targetFolder, progress);
}

// The function is resolved anew on every call; when it is absent, the user gets a warning with the
// loader's reason and false is returned.
bool printPictureWithDialog(const QImage& picture, QWidget* parent) {
    QString error;
    auto print = resolvePluginFunction<PrintPictureWithDialog>(
        PrintPlugin, PrintPictureWithDialogSymbol, &error);
    if (!print) {
        QMessageBox::warning(parent, QStringLiteral("Drucken"),
                             QStringLiteral("Drucken ist nicht möglich: das Druckmodul "
                                            "fehlt.\n%1")
                                 .arg(error));
        return false;
    }
    return print(picture, parent);
}
