#include "platform/QtServices.h"

#include <QApplication>
#include <QAudioOutput>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "text/LayoutMath.h"

namespace {

class RealClock : public IClock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class RealRandom : public IRandom {
  public:
    void seedFromClock() override {
        m_gen.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    }
    float next() override {
        // 24 random bits give every single-precision value in [0, 1) its fair share
        // and never round up to 1.
        return static_cast<float>(m_gen.generate() >> 8) / 16777216.0f;
    }

  private:
    QRandomGenerator m_gen{static_cast<quint32>(QDateTime::currentMSecsSinceEpoch())};
};

// "Desc|*.a;*.b|Desc2|*.c|" -> Qt's "Desc (*.a *.b);;Desc2 (*.c)".
QStringList qtFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

class RealDialogs : public IDialogs {
  public:
    std::optional<QString> openFile(const OpenDialogRequest& r) override {
        QFileDialog dialog(QApplication::activeWindow(), r.title, r.initDir);
        const QStringList filters = qtFilters(r.filter);
        dialog.setNameFilters(filters);
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(r.filterIndex - 1));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    }
    MsgAnswer messageBox(const QString& title, const QString& text, MsgButtons buttons,
                         MsgIcon icon, int defaultButton) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box.setText(shown);
        box.setIcon(icon == MsgIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon);
        QPushButton* ok = box.addButton(QMessageBox::Ok);
        QPushButton* cancel =
            buttons == MsgButtons::OkCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
        box.setDefaultButton(defaultButton == 2 && cancel ? cancel : ok);
        box.exec();
        return box.clickedButton() == static_cast<QAbstractButton*>(ok) ? MsgAnswer::Ok
                                                                        : MsgAnswer::Cancel;
    }
    bool choosePrinter() override {
        m_printer = std::make_unique<QPrinter>();
        QPrintDialog dialog(m_printer.get(), QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }
    std::unique_ptr<QPrinter> m_printer;
};

class RealLauncher : public ILauncher {
  public:
    bool start(const QStringList& command) override {
        if (command.isEmpty()) return false;
        return QProcess::startDetached(command.first(), command.mid(1));
    }
    bool programExists(const QString& name) const override {
        return !QStandardPaths::findExecutable(name).isEmpty();
    }
};

class RealClipboard : public IClipboard {
  public:
    void clear() override { QGuiApplication::clipboard()->clear(); }
    void setText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    void setRtf(const QString& rtf, const QString& plainText) override {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), rtf.toLatin1());
        data->setData(QStringLiteral("application/rtf"), rtf.toLatin1());
        data->setText(plainText);
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

class RealMusic : public IMusicPlayer {
  public:
    void play(const QString& path) override {
        if (!m_player) {
            // Created on first use, so a start without music costs nothing here.
            m_player = std::make_unique<QMediaPlayer>();
            m_output = std::make_unique<QAudioOutput>();
            m_player->setAudioOutput(m_output.get());
            m_player->setLoops(QMediaPlayer::Infinite);
        }
        m_file = path;
        m_player->setSource(QUrl::fromLocalFile(path));
        m_player->play();
    }
    void unload() override {
        if (!m_player) return;
        m_player->stop();
        m_player.reset();
        m_output.reset();
    }
    bool isLoaded() const override { return m_player != nullptr; }
    QString lastFile() const override { return m_file; }

  private:
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    QString m_file;
};

class RealPrinter : public IPrinter {
  public:
    bool printPicture(const QImage& picture) override {
        QPrinter printer;
        QPainter painter;
        if (!painter.begin(&printer)) return false;
        const QRect page = painter.viewport();
        const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(page.topLeft(), size), picture);
        return painter.end();
    }
};

class RealScreen : public IScreen {
  public:
    QSize sizeTwips() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return QSize(19200, 14400);
        return screen->availableGeometry().size() * TwipsPerPixel;
    }
    bool hasWindowPositions() const override {
        return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    }
};

class RealEvents : public IEventPump {
  public:
    void processEvents() override {
        // Every 51 read steps the read offers to let events run; a person cannot tell
        // 51 lines from 51,000, so the event loop is entered at most every 15 ms and
        // a long read stays about as fast as reading the file.
        if (m_timer.isValid() && m_timer.elapsed() < 15) return;
        QCoreApplication::processEvents();
        m_timer.start();
    }

  private:
    QElapsedTimer m_timer;
};

class RealTimer : public ITimer {
  public:
    RealTimer() {
        m_timer.setInterval(60);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_handler) m_handler();
        });
    }
    void setEnabled(bool enabled) override {
        if (enabled && !m_timer.isActive()) m_timer.start();
        if (!enabled) m_timer.stop();
    }
    bool isEnabled() const override { return m_timer.isActive(); }
    void setHandler(std::function<void()> onTick) override { m_handler = std::move(onTick); }

  private:
    QTimer m_timer;
    std::function<void()> m_handler;
};

} // namespace

Paths realPaths() {
    Paths p;
    p.programFolder = QCoreApplication::applicationDirPath();
    p.executablePath = QCoreApplication::applicationFilePath();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    p.configFolder = config + QStringLiteral("/Tavelin");
    p.autostartFolder = config + QStringLiteral("/autostart");
    p.desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return p;
}

Services makeQtServices(const Paths& paths) {
    Services s;
    s.paths = paths;
    s.clock = std::make_shared<RealClock>();
    s.random = std::make_shared<RealRandom>();
    s.dialogs = std::make_shared<RealDialogs>();
    s.launcher = std::make_shared<RealLauncher>();
    s.clipboard = std::make_shared<RealClipboard>();
    s.music = std::make_shared<RealMusic>();
    s.printer = std::make_shared<RealPrinter>();
    s.screen = std::make_shared<RealScreen>();
    s.events = std::make_shared<RealEvents>();
    s.makeTimer = [] { return std::make_unique<RealTimer>(); };
    return s;
}
