#pragma once
// Scripted stand-ins for the desktop services: what the script says, recorded for
// the dump.
#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <deque>
#include <optional>

#include "platform/Services.h"

class FrmTip;

struct ScriptedState {
    QDateTime now{QDate(2002, 12, 12), QTime(12, 0, 0)};
    std::deque<float> randoms;
    quint64 randomState = 0x2545F4914F6CDD1DULL;
    QSize screenTwips{19200, 14400};
    QStringList programs;
    std::deque<QString> openAnswers; // a null QString stands for Cancel
    std::deque<QString> saveAnswers; // the same for the save dialog
    std::deque<MsgAnswer> msgAnswers;
    std::deque<bool> printerAnswers;
    std::deque<QPair<int, int>> keysDuringRead;
    QJsonArray messages, dialogs, launches;
    int unanswered = 0;
    int printed = 0;
    bool musicLoaded = false;
    QString musicFile;
    std::optional<QString> clipboardText, clipboardRtf;
    QImage clipboardPicture; // null while the clipboard holds no picture
    bool timerEnabled = false;
    std::function<void()> timerHandler;
    FrmTip* window = nullptr;
    // Reading aloud: whether an engine is there, every text given to it, whether it reads.
    bool speechAvailable = true;
    QJsonArray spoken;
    bool speaking = false;
    std::function<void(SpeechState)> speechHandler;
    // The real browser view: the dump reports the path it was last sent to.
    std::shared_ptr<IBrowserView> browser;
    // The desktop's colour preference (["desktop", "dark" | "light"]) and whom to tell
    // when it changes, once the program asked for it.
    bool desktopDark = false;
    std::function<void()> desktopChanged;
};

Services makeScriptedServices(const Paths& paths, ScriptedState& state);
