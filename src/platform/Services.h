#pragma once
// Everything the program asks of the desktop besides files and the settings store.
// The program builds the Qt implementations (QtServices.h); the automation driver
// swaps in scripted ones. No other part of the program talks to the desktop directly.
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Where the program and the user's files live.
struct Paths {
    QString programFolder;    // folder of the running executable, no trailing separator
    QString executablePath;   // the running program, as it is (no extension added)
    QString configFolder;     // $XDG_CONFIG_HOME/Tavelin
    QString desktopFolder;    // the user's desktop folder
    QString autostartFolder;  // $XDG_CONFIG_HOME/autostart
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime now() const = 0;
};

class IRandom {
public:
    virtual ~IRandom() = default;
    virtual void seedFromClock() = 0;
    virtual float next() = 0;  // uniform in [0, 1)
};

enum class MsgButtons { Ok, OkCancel };
enum class MsgIcon { None, Question };
enum class MsgAnswer { Ok, Cancel };

struct OpenDialogRequest {
    QString title;
    QString filter;  // description and patterns separated by "|"
    int filterIndex = 1;
    QString initDir;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // The chosen path, or nullopt when the user cancelled.
    virtual std::optional<QString> openFile(const OpenDialogRequest& request) = 0;
    virtual MsgAnswer messageBox(const QString& title, const QString& text, MsgButtons buttons,
                                 MsgIcon icon, int defaultButton) = 0;
    virtual bool choosePrinter() = 0;  // false when cancelled
};

class ILauncher {
public:
    virtual ~ILauncher() = default;
    // Starts the program with its arguments, never through a shell; true when it started.
    virtual bool start(const QStringList& command) = 0;
    virtual bool programExists(const QString& name) const = 0;
};

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const QString& text) = 0;
    virtual void setRtf(const QString& rtf, const QString& plainText) = 0;
};

// The player of the hidden music window: loaded while it plays.
class IMusicPlayer {
public:
    virtual ~IMusicPlayer() = default;
    virtual void play(const QString& path) = 0;  // loads the window if needed, starts the file
    virtual void unload() = 0;                    // stops; nothing happens when not loaded
    virtual bool isLoaded() const = 0;
    virtual QString lastFile() const = 0;
};

class IPrinter {
public:
    virtual ~IPrinter() = default;
    virtual bool printPicture(const QImage& picture) = 0;
};

class IScreen {
public:
    virtual ~IScreen() = default;
    virtual QSize sizeTwips() const = 0;
    // False where the desktop gives programs no window position (Wayland).
    virtual bool hasWindowPositions() const = 0;
};

// Lets pending user-interface events run in the middle of a long read.
class IEventPump {
public:
    virtual ~IEventPump() = default;
    virtual void processEvents() = 0;
};

// The advance timer Timer1: a real 60 ms timer in the program, script-driven ticks in
// the driver.
class ITimer {
public:
    virtual ~ITimer() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setHandler(std::function<void()> onTick) = 0;
};

struct Services {
    Paths paths;
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IRandom> random;
    std::shared_ptr<IDialogs> dialogs;
    std::shared_ptr<ILauncher> launcher;
    std::shared_ptr<IClipboard> clipboard;
    std::shared_ptr<IMusicPlayer> music;
    std::shared_ptr<IPrinter> printer;
    std::shared_ptr<IScreen> screen;
    std::shared_ptr<IEventPump> events;
    std::function<std::unique_ptr<ITimer>()> makeTimer;
};
