#pragma once
// Everything the program asks of the desktop besides files and the settings store.
// The program builds the Qt implementations (QtServices.h); the automation driver
// swaps in scripted ones. No other part of the program talks to the desktop directly.
// A service whose implementation has a folder of its own (browser, clipboard, launch,
// music, notify, shortcuts, archive) is declared in that folder's header; the rest here.
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/appearance/DesktopAppearance.h"
#include "platform/archive/SupplementUnpacker.h"
#include "platform/browser/BrowserView.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/launch/ProgramLauncher.h"
#include "platform/music/MusicService.h"
#include "platform/notify/Notifications.h"
#include "platform/shortcuts/Shortcuts.h"
#include "platform/speech/Speech.h"
#include "text/LayoutMath.h"

class QImage;
class QWidget;

// Where the program and the user's files live.
struct Paths {
    QString programFolder;   // the executable's folder, or installed the user's copy of it; no
                             // trailing separator
    QString executablePath;  // the running program, as it is (no extension added)
    QString configFolder;    // $XDG_CONFIG_HOME/Tavelin
    QString cacheFolder;     // $XDG_CACHE_HOME/Tavelin; empty: nothing is kept on disk
    QString stateFolder;     // $XDG_STATE_HOME/Tavelin; empty: nothing is kept on disk
    QString desktopFolder;   // the user's desktop folder
    QString autostartFolder; // $XDG_CONFIG_HOME/autostart
    QString picturesFolder;  // the user's pictures folder (XDG_PICTURES_DIR)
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
    virtual float next() = 0; // uniform in [0, 1)
};

enum class MsgButtons { Ok, OkCancel };
enum class MsgIcon { None, Question };
enum class MsgAnswer { Ok, Cancel };

class IDialogs {
  public:
    virtual ~IDialogs() = default;
    virtual MsgAnswer messageBox(const QString& title, const QString& text, MsgButtons buttons,
                                 MsgIcon icon, int defaultButton) = 0;
    // The open dialog: `filter` in the "Name|patterns|Name|patterns|" form, filterIndex
    // 1-based. The chosen full path, or nothing when cancelled.
    struct OpenFile {
        QString title;
        QString initDir;
        QString filter;
        int filterIndex = 1;
        // A filter offered after those of `filter` ("description|patterns|"), and the
        // folder the dialog goes to when it is chosen (when that folder exists).
        QString extraFilter;
        QString extraFilterFolder;
    };
    virtual std::optional<QString> openFile(const OpenFile& dialog) = 0;
    // The save dialog, which asks before it replaces a file: `filter` as for the open
    // dialog, `fileName` the name it proposes in `initDir`. The chosen full path, or
    // nothing when cancelled.
    struct SaveFile {
        QString title;
        QString initDir;
        QString fileName;
        QString filter;
        QString defaultSuffix; // added to a name typed without an extension
    };
    virtual std::optional<QString> saveFile(const SaveFile& dialog) = 0;
};

class IScreen {
  public:
    virtual ~IScreen() = default;
    virtual QSize sizeTwips() const = 0;
    // False where the desktop gives programs no window position (Wayland).
    virtual bool hasWindowPositions() const = 0;
};

// The main window's frame on the desktop: where it stands and how large it is, in
// twips, whether it is shown, and the busy cursor. The program's frame follows the
// real window; the automation driver's frame is a model (a fixed border, caption and
// menu bar around the client area), so that a script sees the same bounds on every
// desktop.
class IWindowFrame {
  public:
    virtual ~IWindowFrame() = default;
    // The window and its client area, the frame's bounds and the client area's size as
    // designed, and what lays the client area out when its size changes (twips).
    virtual void attach(QWidget* window, QWidget* client, const Rect& outer, QSize inner,
                        std::function<void(int width, int height)> layOut) = 0;
    virtual Rect outerBounds() const = 0;
    // The client area's size: as last laid out, or as the modelled frame's bounds give it.
    virtual QSize innerSize() const = 0;
    // Moves (where the desktop lets programs place windows) and sizes the frame.
    virtual void setOuterBounds(const Rect& outer) = 0;
    // Shows the window; the client area is laid out for the size it appears with.
    virtual void show() = 0;
    // The client area takes a new size, as after a drag of the window's border.
    virtual void resizeInner(int width, int height) = 0;
    virtual bool isShown() const = 0;
    virtual void setBusy(bool busy) = 0;
    // Called when the window becomes active again after another, non-modal window of
    // the program was active (the Info dialog). A modelled frame never calls it: the
    // driver's script says when the window becomes active again.
    virtual void setReturnHandler(std::function<void()> onReturn) { (void)onReturn; }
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

// The printer dialog of the print command.
class IPrintDialog {
  public:
    virtual ~IPrintDialog() = default;
    // The printer dialog, then the picture on one page of the printer chosen there;
    // false when the dialog was cancelled or nothing was printed.
    virtual bool printWithDialog(const QImage& picture) = 0;
};

struct Services {
    Paths paths;
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IRandom> random;
    std::shared_ptr<IDialogs> dialogs;
    std::shared_ptr<IProgramLauncher> launcher;
    std::shared_ptr<IMusicService> music;
    std::shared_ptr<IScreen> screen;
    std::shared_ptr<IEventPump> events;
    std::shared_ptr<IWindowFrame> frame;
    std::shared_ptr<IShortcuts> shortcuts;
    std::function<std::unique_ptr<ITimer>()> makeTimer;
    std::shared_ptr<IBrowserView> browser;
    std::shared_ptr<IClipboard> clipboard;
    std::shared_ptr<IPrintDialog> printDialog;
    std::shared_ptr<ISupplementUnpacker> unpacker;
    std::shared_ptr<IDesktopAppearance> appearance;
    std::shared_ptr<ISpeech> speech;
    std::shared_ptr<INotifications> notifications;
};
