#pragma once
// What the sound, printing and archive plugins export: one plain function each, found
// by name when the work is first asked for.
#include "platform/archive/SupplementUnpacker.h"
#include "platform/music/MusicService.h"
#include "platform/speech/Speech.h"

class QImage;
class QWidget;

extern "C" {
using CreateMusicService = IMusicService* (*)();
using PrintPictureWithDialog = bool (*)(const QImage& picture, QWidget* parent);
using CreateSupplementUnpacker = ISupplementUnpacker* (*)();
using CreateSpeech = ISpeech* (*)();
}

inline const QString MusicPlugin = QStringLiteral("libtavelin_music.so");
inline constexpr char CreateMusicServiceSymbol[] = "tavelinCreateMusicService";
inline const QString PrintPlugin = QStringLiteral("libtavelin_print.so");
inline constexpr char PrintPictureWithDialogSymbol[] = "tavelinPrintPictureWithDialog";
inline const QString ArchivePlugin = QStringLiteral("libtavelin_archive.so");
inline constexpr char CreateSupplementUnpackerSymbol[] = "tavelinCreateSupplementUnpacker";
inline const QString SpeechPlugin = QStringLiteral("libtavelin_speech.so");
inline constexpr char CreateSpeechSymbol[] = "tavelinCreateSpeech";
