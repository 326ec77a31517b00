/*
 * Builds the set of services the program runs on under the driver. Most of them read from or write
 * into one ScriptedState that the script fills and the dump reads. Answers for dialogs, random
 * numbers and the printer are queues consumed from the front; when a queue is empty, a dialog
 * counts as unanswered and returns its cancel value. Message boxes, file and printer dialogs and
 * program launches are appended as JSON records. Every service that uses the state keeps a
 * reference to it, and the timer factory captures it too, so the state has to outlive the
 * services.
 */
#include "ScriptedServices.h"

#include "KeyDelivery.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QWidget>

#include "app/FrmTip.h"
#include "platform/QtServices.h"
#include "platform/browser/QtBrowserView.h"
#include "platform/plugins/LazyServices.h"
#include "platform/shortcuts/DesktopShortcuts.h"

namespace {

// The program's time is whatever the script last set in the state; it does not advance by itself.
class Clock : public IClock {
  public:
    explicit Clock(ScriptedState& s) : m_s(s) {}
    QDateTime now() const override { return m_s.now; }
    ScriptedState& m_s;
};

class Random : public IRandom {
  public:
    explicit Random(ScriptedState& s) : m_s(s) {}
    // The own sequence is fixed, so a script gives the same dump on every run.
    void seedFromClock() override {}
    // Queued values come out first, in order. After that, an xorshift step on the 64-bit state is
    // multiplied and its top 24 bits are divided by 2^24, so the result lies in [0, 1). The
    // largest value, 16777215, gives about 0.99999994.
    float next() override {
        if (!m_s.randoms.empty()) {
            const float r = m_s.randoms.front();
            m_s.randoms.pop_front();
            return r;
        }
        m_s.randomState ^= m_s.randomState >> 12;
        m_s.randomState ^= m_s.randomState << 25;
        m_s.randomState ^= m_s.randomState >> 27;
        const quint64 bits = (m_s.randomState * 0x2545F4914F6CDD1DULL) >> 40;
        return static_cast<float>(bits) / 16777216.0f;
    }
    ScriptedState& m_s;
};

class Dialogs : public IDialogs {
  public:
    explicit Dialogs(ScriptedState& s) : m_s(s) {}
    // Every call is recorded before it is answered. With no answer queued, the box returns Cancel
    // and counts as unanswered. Buttons and icon are recorded only as the two kinds each
    // comparison distinguishes.
    MsgAnswer messageBox(const QString& title, const QString& text, MsgButtons buttons,
                         MsgIcon icon, int defaultButton) override {
        m_s.messages.append(QJsonObject{{"title", title},
                                        {"text", text},
                                        {"buttons", buttons == MsgButtons::Ok ? "ok" : "okcancel"},
                                        {"icon", icon == MsgIcon::Question ? "question" : "none"},
                                        {"defaultButton", defaultButton}});
        if (m_s.msgAnswers.empty()) {
            ++m_s.unanswered;
            return MsgAnswer::Cancel;
        }
        const MsgAnswer answer = m_s.msgAnswers.front();
        m_s.msgAnswers.pop_front();
        return answer;
    }
    // A null string in the queue answers as a cancelled dialog. An empty queue also returns
    // nullopt, but it raises the unanswered count.
    std::optional<QString> openFile(const OpenFile& dialog) override {
        m_s.dialogs.append(QJsonObject{{"kind", "open"},
                                       {"title", dialog.title},
                                       {"filter", dialog.filter},
                                       {"filterIndex", dialog.filterIndex},
                                       {"initDir", dialog.initDir}});
        if (m_s.openAnswers.empty()) {
            ++m_s.unanswered;
            return std::nullopt;
        }
        const QString answer = m_s.openAnswers.front();
        m_s.openAnswers.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer;
    }
    std::optional<QString> saveFile(const SaveFile& dialog) override {
        // The filter index is recorded as 1 for every save dialog, whatever the request holds.
        m_s.dialogs.append(QJsonObject{{"kind", "save"},
                                       {"title", dialog.title},
                                       {"filter", dialog.filter},
                                       {"filterIndex", 1},
                                       {"initDir", dialog.initDir},
                                       {"fileName", dialog.fileName}});
        if (m_s.saveAnswers.empty()) {
            ++m_s.unanswered;
            return std::nullopt;
        }
        const QString answer = m_s.saveAnswers.front();
        m_s.saveAnswers.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer;
    }
    ScriptedState& m_s;
};

// The player without a sound card: it records what it was given, and fails at once,
// as the real player does, for a file that is missing or starts like no audio file
// it knows (WAV, MIDI, RMI, MP3, Ogg, FLAC).
class Music : public IMusicService {
  public:
    explicit Music(ScriptedState& s) : m_s(s) {}
    // Loading is always reported before the outcome, and the outcome depends only on the file's
    // first bytes. The loaded flag and the file name stay set even when the file fails.
    void play(const QString& path) override {
        m_s.musicLoaded = true;
        m_s.musicFile = path;
        setState(MusicState::Loading);
        setState(looksLikeAudio(path) ? MusicState::Playing : MusicState::Failed);
    }
    void unload() override {
        // Unloading without a loaded file is ignored, so the handler hears Stopped at most once
        // per load.
        if (!m_s.musicLoaded) return;
        m_s.musicLoaded = false;
        setState(MusicState::Stopped);
    }
    bool isLoaded() const override { return m_s.musicLoaded; }
    QString lastFile() const override { return m_s.musicFile; }
    MusicState state() const override { return m_state; }
    void setStateHandler(std::function<void(MusicState)> handler) override {
        m_handler = std::move(handler);
    }

  private:
    // Reads at most 12 bytes. It accepts RIFF with WAVE or RMID at offset 8; the MIDI, ID3, Ogg or
    // FLAC signatures; or a first byte 0xFF followed by a byte whose top three bits are set. A
    // missing or unreadable file fails.
    static bool looksLikeAudio(const QString& path) {
        QFile f(path);
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return false;
        const QByteArray head = f.read(12);
        return (head.startsWith("RIFF") &&
                (head.mid(8, 4) == "WAVE" || head.mid(8, 4) == "RMID")) ||
               head.startsWith("MThd") || head.startsWith("ID3") || head.startsWith("OggS") ||
               head.startsWith("fLaC") ||
               (head.size() >= 2 && static_cast<quint8>(head[0]) == 0xFF &&
                (static_cast<quint8>(head[1]) & 0xE0) == 0xE0);
    }
    // A repeated state is not reported, so the handler sees each change once. A second play while
    // playing still reports Loading and then Playing.
    void setState(MusicState state) {
        if (state == m_state) return;
        m_state = state;
        if (m_handler) m_handler(state);
    }
    ScriptedState& m_s;
    MusicState m_state = MusicState::Stopped;
    std::function<void(MusicState)> m_handler;
};

class Screen : public IScreen {
  public:
    explicit Screen(ScriptedState& s) : m_s(s) {}
    QSize sizeTwips() const override { return m_s.screenTwips; }
    // The screen's size is the script's, but whether windows can be placed is the
    // platform's: under Wayland the driver meets what the program meets there.
    bool hasWindowPositions() const override { return platformPlacesWindows(); }
    ScriptedState& m_s;
};

// The modelled frame: a fixed border, caption and menu bar around the client area, so
// that a script sees the same bounds on every desktop and the desktop's own moves and
// resizes of the window count for nothing.
class Frame : public IWindowFrame {
  public:
    // Fixed chrome in twips: an outer bound of 9000 by 6000 leaves a client of 8880 by 5280.
    static constexpr int ChromeWidth = 120, ChromeHeight = 720; // twips

    // Must come before show or resizeInner, which use the window, the client and the layout
    // callback stored here.
    void attach(QWidget* window, QWidget* client, const Rect& outer, QSize,
                std::function<void(int, int)> layOut) override {
        m_window = window;
        m_client = client;
        m_outer = outer;
        m_layOut = std::move(layOut);
    }
    Rect outerBounds() const override { return m_outer; }
    QSize innerSize() const override {
        return QSize(m_outer.width - ChromeWidth, m_outer.height - ChromeHeight);
    }
    void setOuterBounds(const Rect& outer) override { m_outer = outer; }
    void show() override {
        // Showing first re-applies the inner size, so the client has its fixed pixel size and its
        // layout before it appears.
        resizeInner(m_outer.width - ChromeWidth, m_outer.height - ChromeHeight);
        m_window->show();
    }
    // The outer bounds become the requested inner size plus the chrome. The client is pinned to
    // the pixel size of that twips rectangle, so a desktop resize cannot change it.
    void resizeInner(int width, int height) override {
        m_outer.width = width + ChromeWidth;
        m_outer.height = height + ChromeHeight;
        m_client->setFixedSize(toPixels(Rect{0, 0, width, height}).size());
        m_layOut(width, height);
    }
    // Always reported as shown: the modelled frame has no hidden or minimised state.
    bool isShown() const override { return true; }
    void setBusy(bool) override {} // the dump reads the window's own busy state

  private:
    QWidget* m_window = nullptr;
    QWidget* m_client = nullptr;
    Rect m_outer;
    std::function<void(int, int)> m_layOut;
};

class Events : public IEventPump {
  public:
    explicit Events(ScriptedState& s) : m_s(s) {}
    // Keys queued with key-during-read are released here, as if the user had pressed
    // them while the read was running.
    void processEvents() override {
        // Pending events run first. Each queued key is popped before it is delivered, so a nested
        // processEvents started by that key's handler sees only the keys still waiting. No key is
        // delivered while the state has no window.
        QCoreApplication::processEvents();
        while (!m_s.keysDuringRead.empty() && m_s.window) {
            const auto [code, shift] = m_s.keysDuringRead.front();
            m_s.keysDuringRead.pop_front();
            deliverKey(m_s.window, code, shift);
        }
    }
    ScriptedState& m_s;
};

// Each put replaces the clipboard's content by one format.
class Clipboard : public IClipboard {
  public:
    explicit Clipboard(ScriptedState& s) : m_s(s) {}
    void setText(const QString& text) override {
        m_s.clipboardText = text;
        m_s.clipboardRtf.reset();
        m_s.clipboardPicture = QImage();
    }
    void setRtf(const QString& rtf) override {
        m_s.clipboardText.reset();
        m_s.clipboardRtf = rtf;
        m_s.clipboardPicture = QImage();
    }
    void setImage(const QImage& picture) override {
        m_s.clipboardText.reset();
        m_s.clipboardRtf.reset();
        m_s.clipboardPicture = picture;
    }
    ScriptedState& m_s;
};

class Timer : public ITimer {
  public:
    explicit Timer(ScriptedState& s) : m_s(s) {}
    void setEnabled(bool enabled) override { m_s.timerEnabled = enabled; }
    bool isEnabled() const override { return m_s.timerEnabled; }
    void setHandler(std::function<void()> onTick) override { m_s.timerHandler = std::move(onTick); }
    ScriptedState& m_s;
};

// The printer dialog answered from the script's queue, recorded like the others.
class PrintDialog : public IPrintDialog {
  public:
    explicit PrintDialog(ScriptedState& s) : m_s(s) {}
    // Recorded with the same fields as a file dialog. It prints, raising the count by one, only
    // when the queue answers true and the picture is not null. An empty queue returns false and
    // counts as unanswered.
    bool printWithDialog(const QImage& picture) override {
        m_s.dialogs.append(QJsonObject{{"kind", "printer"},
                                       {"title", QString()},
                                       {"filter", QString()},
                                       {"filterIndex", 0},
                                       {"initDir", QString()}});
        bool ok = false;
        if (m_s.printerAnswers.empty()) {
            ++m_s.unanswered;
        } else {
            ok = m_s.printerAnswers.front();
            m_s.printerAnswers.pop_front();
        }
        if (!ok || picture.isNull()) return false;
        ++m_s.printed;
        return true;
    }
    ScriptedState& m_s;
};

// Records every attempt; only the programs the script names start.
// An engine that reads instantly into a list; the script says when it is done or fails.
class Speech : public ISpeech {
  public:
    explicit Speech(ScriptedState& s) : m_s(s) {}
    bool available() override { return m_s.speechAvailable; }
    // Without speech, the text is not recorded and the handler hears Failed at once. Otherwise,
    // the text is stored and speaking stays true until stop is called.
    void say(const QString& text) override {
        if (!m_s.speechAvailable) {
            m_s.speaking = false;
            if (m_s.speechHandler) m_s.speechHandler(SpeechState::Failed);
            return;
        }
        m_s.spoken.append(text);
        m_s.speaking = true;
        if (m_s.speechHandler) m_s.speechHandler(SpeechState::Speaking);
    }
    void stop() override {
        // Stopping when nothing is being spoken reports nothing.
        if (!m_s.speaking) return;
        m_s.speaking = false;
        if (m_s.speechHandler) m_s.speechHandler(SpeechState::Ready);
    }
    SpeechState state() const override {
        return m_s.speaking ? SpeechState::Speaking : SpeechState::Ready;
    }
    void setStateHandler(std::function<void(SpeechState)> handler) override {
        m_s.speechHandler = std::move(handler);
    }

  private:
    ScriptedState& m_s;
};

class ProgramLauncher : public IProgramLauncher {
  public:
    explicit ProgramLauncher(ScriptedState& s) : m_s(s) {}
    bool programExists(const QString& name) const override { return m_s.programs.contains(name); }
    // Every start is recorded with its whole command. It counts as started only when the first
    // element is a program the script named, so an empty command never starts.
    bool start(const QStringList& command) override {
        const bool started = !command.isEmpty() && m_s.programs.contains(command.first());
        m_s.launches.append(
            QJsonObject{{"command", QJsonArray::fromStringList(command)}, {"started", started}});
        return started;
    }
    ScriptedState& m_s;
};

// The desktop's colour preference as the script sets it.
class Appearance : public IDesktopAppearance {
  public:
    explicit Appearance(ScriptedState& s) : m_s(s) {}
    bool prefersDark() override { return m_s.desktopDark; }
    void setChangeHandler(std::function<void()> onChange) override {
        m_s.desktopChanged = std::move(onChange);
    }
    ScriptedState& m_s;
};

// A desktop without a notification server: a start greets with the window.
class Notifications : public INotifications {
  public:
    // No capabilities, and id 0 for every request; the handlers are dropped.
    QStringList capabilities() override { return {}; }
    quint32 notify(const NotificationRequest&) override { return 0; }
    void close(quint32) override {}
    void setActionHandler(std::function<void(quint32, const QString&)>) override {}
    void setClosedHandler(std::function<void(quint32, quint32)>) override {}
    void setServerLostHandler(std::function<void()>) override {}
};

} // namespace

Services makeScriptedServices(const Paths& paths, ScriptedState& state) {
    Services s;
    s.paths = paths;
    s.clock = std::make_shared<Clock>(state);
    s.random = std::make_shared<Random>(state);
    s.dialogs = std::make_shared<Dialogs>(state);
    s.launcher = std::make_shared<ProgramLauncher>(state);
    s.music = std::make_shared<Music>(state);
    s.screen = std::make_shared<Screen>(state);
    s.events = std::make_shared<Events>(state);
    s.frame = std::make_shared<Frame>();
    // Timers are made on demand and all share the state, so the dump's timer flag shows whichever
    // timer last set it.
    s.makeTimer = [&state] { return std::make_unique<Timer>(state); };
    s.browser = makeQtBrowserView();
    // The state keeps the browser view as well, so the dump can read its current path.
    state.browser = s.browser;
    s.clipboard = std::make_shared<Clipboard>(state);
    s.printDialog = std::make_shared<PrintDialog>(state);
    s.appearance = std::make_shared<Appearance>(state);
    // Archives are really unpacked in the script's program folder.
    s.unpacker = std::make_shared<LazyUnpacker>();
    s.speech = std::make_shared<Speech>(state);
    s.notifications = std::make_shared<Notifications>();
    // Real shortcut files in the home's folders, so a script sees them come and go.
    s.shortcuts = std::make_shared<DesktopShortcuts>(
        ShortcutFolders{paths.desktopFolder, paths.autostartFolder},
        ShortcutTarget{paths.executablePath, paths.programFolder,
                       paths.programFolder + QStringLiteral("/Tavelin.svg")});
    return s;
}
