/*
 * Supplies the desktop implementations of the program's service interfaces, together with the
 * start-up setup around them. realPaths needs an application object to exist, since it asks
 * QCoreApplication for the executable's location; when the program is installed, it also seeds the
 * per-user program folder. makeQtServices bundles one instance of each service into a Services
 * value and replaces the desktop and autostart folders with the ones the shortcut code reads.
 * RealFrame shares the RealScreen object, so window placement is decided by the same platform test
 * everywhere. Sizes and positions crossing the interfaces are in twips, converted from pixels by
 * TwipsPerPixel.
 */
#include "platform/QtServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include "platform/ProgramFolder.h"
#include "platform/StartUpStyle.h"
#include "platform/browser/QtBrowserView.h"
#include "platform/clipboard/QtClipboard.h"
#include "platform/notify/DBusNotifications.h"
#include "platform/plugins/LazyServices.h"
#include "platform/shortcuts/DesktopShortcuts.h"
#include "text/LayoutMath.h"
#include <QImage>

#include "text/files/OpenRules.h"

namespace {

class RealClock : public IClock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class RealRandom : public IRandom {
  public:
    void seedFromClock() override {
        // Reseeds from the low 32 bits of the current milliseconds since the epoch, as the
        // constructor does.
        m_gen.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    }
    // The largest result is 16777215 / 16777216, about 0.99999994; a float holds that value
    // exactly, so the quotient cannot round up to 1.
    float next() override {
        // 24 random bits give every single-precision value in [0, 1) its fair share
        // and never round up to 1.
        return static_cast<float>(m_gen.generate() >> 8) / 16777216.0f;
    }

  private:
    QRandomGenerator m_gen{static_cast<quint32>(QDateTime::currentMSecsSinceEpoch())};
};

class RealDialogs : public IDialogs {
  public:
    MsgAnswer messageBox(const QString& title, const QString& text, MsgButtons buttons,
                         MsgIcon icon, int defaultButton) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box.setText(shown);
        // Only Question gets an icon; every other MsgIcon shows none.
        box.setIcon(icon == MsgIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon);
        QPushButton* ok = box.addButton(QMessageBox::Ok);
        QPushButton* cancel =
            buttons == MsgButtons::OkCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
        // defaultButton 2 makes Cancel the default only when Cancel exists; any other value, or 2
        // with Ok alone, makes Ok the default.
        box.setDefaultButton(defaultButton == 2 && cancel ? cancel : ok);
        box.exec();
        // Any clicked button other than Ok, a null one included, answers Cancel.
        return box.clickedButton() == static_cast<QAbstractButton*>(ok) ? MsgAnswer::Ok
                                                                        : MsgAnswer::Cancel;
    }
    // One name filter per "|" pair, the preselected one first.
    std::optional<QString> openFile(const OpenFile& request) override {
        QFileDialog dialog(QApplication::activeWindow(), request.title, request.initDir);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        QStringList filters;
        for (const files::NameFilter& f : files::nameFilters(request.filter, request.filterIndex))
            filters << f.qtNameFilter();
        QString extra;
        for (const files::NameFilter& f : files::nameFilters(request.extraFilter, 1))
            filters << (extra = f.qtNameFilter());
        dialog.setNameFilters(filters);
        if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
        const QString extraFolder = request.extraFilterFolder;
        // The folder switch is wired only when there is an extra filter and its folder exists.
        // Choosing that filter moves the dialog there; choosing any other filter leaves the folder
        // where it is.
        if (!extra.isEmpty() && QFileInfo(extraFolder).isDir()) {
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                             [&dialog, extra, extraFolder](const QString& chosen) {
                                 if (chosen == extra) dialog.setDirectory(extraFolder);
                             });
        }
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        // An accepted dialog with no selection answers an empty string rather than nullopt, so the
        // caller can still tell acceptance from cancelling.
        return chosen.isEmpty() ? QString() : chosen.first();
    }
    // The dialog itself asks before an existing file is replaced.
    std::optional<QString> saveFile(const SaveFile& request) override {
        const QString folder =
            QFileInfo(request.initDir).isDir() ? request.initDir : QDir::homePath();
        QFileDialog dialog(QApplication::activeWindow(), request.title, folder);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QStringList filters;
        for (const files::NameFilter& f : files::nameFilters(request.filter, 1))
            filters << f.qtNameFilter();
        dialog.setNameFilters(filters);
        // With a default suffix set, the dialog appends it to a name typed without one.
        if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty()) return std::nullopt;
        return chosen.first();
    }
};

} // namespace

bool platformPlacesWindows() {
    // Any platform plugin whose name begins with "wayland", such as wayland-egl, counts as not
    // placing windows; xcb and the others do.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

class RealScreen : public IScreen {
  public:
    QSize sizeTwips() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // With no primary screen, a fixed size is answered instead of asking a screen.
        if (!screen) return QSize(19200, 14400);
        // The available geometry excludes panels and docks; both sides are multiplied by
        // TwipsPerPixel.
        return screen->availableGeometry().size() * TwipsPerPixel;
    }
    bool hasWindowPositions() const override { return platformPlacesWindows(); }
};

// The real window's frame: it follows the desktop's moves and resizes of the window.
class RealFrame : public QObject, public IWindowFrame {
  public:
    explicit RealFrame(std::shared_ptr<IScreen> screen) : m_screen(std::move(screen)) {
        // Single-shot, so the busy cursor is set once, only after the delay has run out without
        // setBusy(false) stopping it.
        m_busyDelay.setSingleShot(true);
        m_busyDelay.setInterval(BusyPointerDelayMs);
        QObject::connect(&m_busyDelay, &QTimer::timeout,
                         [] { QApplication::setOverrideCursor(Qt::BusyCursor); });
    }
    static constexpr int BusyPointerDelayMs = 300;
    // This must come before setOuterBounds, show and resizeInner, which use the window and the
    // layout callback stored here. The filters let eventFilter see the client's resizes and the
    // window's moves.
    void attach(QWidget* window, QWidget* client, const Rect& outer, QSize inner,
                std::function<void(int, int)> layOut) override {
        m_window = window;
        m_client = client;
        m_outer = outer;
        m_inner = inner;
        m_layOut = std::move(layOut);
        window->installEventFilter(this);
        client->installEventFilter(this);
    }
    Rect outerBounds() const override { return m_outer; }
    QSize innerSize() const override { return m_inner; }
    // m_outer takes the requested bounds at once; the resulting Resize and Move events then
    // overwrite it with the frame the desktop actually granted. Without window positions, as under
    // Wayland, only the size is applied.
    void setOuterBounds(const Rect& outer) override {
        m_outer = outer;
        const QRect px = toPixels(outer);
        if (m_screen->hasWindowPositions()) m_window->move(px.topLeft());
        m_window->resize(px.size());
    }
    void show() override { m_window->show(); } // the first resize event lays it out
    void resizeInner(int width, int height) override {
        // m_inner is stored before the layout runs, so layout code that asks innerSize sees the
        // new size.
        m_inner = QSize(width, height);
        m_layOut(width, height);
    }
    bool isShown() const override { return m_window && m_window->isVisible(); }
    void setReturnHandler(std::function<void()> onReturn) override {
        m_onReturn = std::move(onReturn);
        // Another non-modal window of the program taking the focus is what the main
        // window can come back from; modal dialogs and other programs are not.
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            if (!m_window) return;
            const QWindow* main = m_window->windowHandle();
            // A non-modal dialog or window of the program taking focus sets the flag. A modal
            // dialog, a tool window, or focus leaving the program (w null) leaves the flag as it
            // is.
            if (w && w != main && w->modality() == Qt::NonModal &&
                (w->type() == Qt::Dialog || w->type() == Qt::Window))
                m_leftForOwnWindow = true;
            // The handler fires once per return: the flag is cleared before it runs.
            if (w && w == main && m_leftForOwnWindow) {
                m_leftForOwnWindow = false;
                if (m_onReturn) m_onReturn();
            }
        });
    }
    // The busy pointer shows only once a read has taken longer than a moment: a short
    // read (every start with a small file) then neither flickers the pointer nor waits
    // for the cursor theme to be loaded.
    void setBusy(bool busy) override {
        if (busy) {
            // Calls nest. For true, true, false the depth is 1 and nothing changes; the final
            // false then either stops a timer that has not fired, so no cursor was ever set, or
            // restores the cursor the timer set.
            if (m_busyDepth++ == 0) m_busyDelay.start();
            return;
        }
        // An unmatched false is ignored, so the depth never goes below zero.
        if (m_busyDepth == 0) return;
        if (--m_busyDepth > 0) return;
        if (m_busyDelay.isActive())
            m_busyDelay.stop();
        else
            QApplication::restoreOverrideCursor();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // QPointer turns null once a widget is destroyed, so events that arrive during teardown
        // are passed on untouched.
        if (!m_window || !m_client) return false; // the window is going
        if (watched == m_client && event->type() == QEvent::Resize) {
            // The layout runs with the new client size first; only then is the outer size read
            // from the frame geometry, which includes the window decorations.
            resizeInner(m_client->width() * TwipsPerPixel, m_client->height() * TwipsPerPixel);
            m_outer.width = m_window->frameGeometry().width() * TwipsPerPixel;
            m_outer.height = m_window->frameGeometry().height() * TwipsPerPixel;
        } else if (watched == m_window && event->type() == QEvent::Move &&
                   m_screen->hasWindowPositions()) {
            m_outer.left = m_window->frameGeometry().left() * TwipsPerPixel;
            m_outer.top = m_window->frameGeometry().top() * TwipsPerPixel;
        }
        // Events are only observed, never consumed.
        return false;
    }

  private:
    std::shared_ptr<IScreen> m_screen;
    QPointer<QWidget> m_window, m_client;
    Rect m_outer;
    QSize m_inner;
    std::function<void(int, int)> m_layOut;
    std::function<void()> m_onReturn;
    bool m_leftForOwnWindow = false;
    int m_busyDepth = 0;
    QTimer m_busyDelay;
};

class RealEvents : public IEventPump {
  public:
    void processEvents() override {
        // Every 51 read steps the read offers to let events run; a person cannot tell
        // 51 lines from 51,000, so the event loop is entered at most every 15 ms and
        // a long read stays about as fast as reading the file.
        if (m_timer.isValid() && m_timer.elapsed() < 15) return;
        QCoreApplication::processEvents();
        // The timer restarts after processEvents, so time spent handling events does not count
        // toward the next 15 ms.
        m_timer.start();
    }

  private:
    QElapsedTimer m_timer;
};

class RealTimer : public ITimer {
  public:
    RealTimer() {
        // One tick every 60 ms while enabled.
        m_timer.setInterval(60);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A tick before setHandler, or after an empty handler is set, does nothing.
            if (m_handler) m_handler();
        });
    }
    void setEnabled(bool enabled) override {
        // Enabling a timer that is already running does not restart it, so repeated enables keep
        // the tick rhythm; disabling always stops it.
        if (enabled && !m_timer.isActive()) m_timer.start();
        if (!enabled) m_timer.stop();
    }
    bool isEnabled() const override { return m_timer.isActive(); }
    void setHandler(std::function<void()> onTick) override { m_handler = std::move(onTick); }

  private:
    QTimer m_timer;
    std::function<void()> m_handler;
};

// The printer dialog sets up the printer the picture then goes to.
class RealPrintDialog : public IPrintDialog {
  public:
    bool printWithDialog(const QImage& picture) override {
        // The active window parents the dialog; with none active, the dialog has no parent.
        return printPictureWithDialog(picture, QApplication::activeWindow());
    }
};

} // namespace

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("Tavelin"));
    // Matches the window to its application entry (the icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("de.tavelin.Tavelin"));
    QApplication::setOrganizationName(QStringLiteral("Tavelin"));
    QApplication::setQuitOnLastWindowClosed(true);
    QLocale::setDefault(QLocale::system());
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new StartUpStyle);
}

Paths realPaths() {
    Paths p;
    // This starts as the executable's folder, which is the build-tree answer, and is replaced
    // below for an installed program.
    p.programFolder = QCoreApplication::applicationDirPath();
    p.executablePath = QCoreApplication::applicationFilePath();
    if (const auto installed = installedLayout(p.programFolder)) {
        // Installed, the executable's folder is the system's: the program folder is the
        // user's own, filled with whatever of the shipped files it lacks.
        p.programFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/Tavelin");
        // The result is not looked at: a file that could not be copied is simply absent, and the
        // next call tries it again.
        seedProgramFolder(installed->shippedFolder, p.programFolder);
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    p.configFolder = config + QStringLiteral("/Tavelin");
    p.cacheFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                    QStringLiteral("/Tavelin");
    // Qt names no state folder before 6.7: the XDG rule, with its default.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG_STATE_HOME unset, empty or relative gives <home>/.local/state/Tavelin; set to
    // /data/state, it gives /data/state/Tavelin.
    p.stateFolder =
        (QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state")) +
        QStringLiteral("/Tavelin");
    // makeQtServices replaces this with the folder the shortcut code reads.
    p.autostartFolder = config + QStringLiteral("/autostart");
    p.desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    p.picturesFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return p;
}

Services makeQtServices(const Paths& paths) {
    Services s;
    s.paths = paths;
    s.clock = std::make_shared<RealClock>();
    s.random = std::make_shared<RealRandom>();
    s.dialogs = std::make_shared<RealDialogs>();
    s.launcher = std::make_shared<QtProgramLauncher>();
    s.music = std::make_shared<LazyMusicService>();
    s.screen = std::make_shared<RealScreen>();
    s.events = std::make_shared<RealEvents>();
    // The frame shares this screen object, so the frame's moves and the screen's answer follow the
    // same placement test.
    s.frame = std::make_shared<RealFrame>(s.screen);
    // A factory, so each caller gets a separate timer with its own handler.
    s.makeTimer = [] { return std::make_unique<RealTimer>(); };
    s.browser = makeQtBrowserView();
    s.clipboard = makeQtClipboard();
    s.printDialog = std::make_shared<RealPrintDialog>();
    s.unpacker = std::make_shared<LazyUnpacker>();
    s.appearance = makePortalAppearance();
    s.speech = std::make_shared<LazySpeech>();
    s.notifications = std::make_shared<DBusNotifications>();
    // The desktop folder as user-dirs.dirs names it (a German "Schreibtisch" too).
    const ShortcutFolders folders = currentShortcutFolders();
    // These override the folders realPaths set, so users of s.paths see the same folders the
    // shortcuts are written to.
    s.paths.desktopFolder = folders.desktop;
    s.paths.autostartFolder = folders.autostart;
    s.shortcuts = std::make_shared<DesktopShortcuts>(
        folders, ShortcutTarget{paths.executablePath, paths.programFolder,
                                shortcutIconPath(paths.executablePath, paths.programFolder)});
    return s;
}
