/*
 * ProgramHome owns a temporary directory that the child takes as HOME, config home and runtime
 * folder. A test writes settingsFile() before starting, and each run leaves nothing behind. run()
 * launches TAVELIN_PROGRAM through start(), waits a bounded time and gathers both output channels
 * into a ProgramResult. RunningWindow keeps one program alive in an environment the caller may
 * extend. It polls for the program's socket under the runtime folder and keeps stderr across reads
 * until takeLog clears it.
 */
#pragma once
// Runs the built program in a home of its own (settings, runtime folder) and collects
// what it prints.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

// exitCode stays -1 unless the program ended normally; finished is false when run() had to kill
// it.
struct ProgramResult {
    int exitCode = -1;
    bool finished = false;
    QString out, err;
};

class ProgramHome {
  public:
    ProgramHome() {
        QDir().mkpath(configFolder());
        QDir(m_dir.path()).mkdir(QStringLiteral("runtime"));
        // Owner-only permissions, as the XDG base directory spec asks of a runtime folder.
        QFile::setPermissions(runtimeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
    }
    QString path() const { return m_dir.path(); }
    QString configFolder() const { return m_dir.path() + QStringLiteral("/config/Tavelin"); }
    QString runtimeFolder() const { return m_dir.path() + QStringLiteral("/runtime"); }
    QString settingsFile() const { return configFolder() + QStringLiteral("/Tavelin.conf"); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return env;
    }
    void start(QProcess& process, const QStringList& arguments) const {
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(TAVELIN_PROGRAM), arguments);
    }
    ProgramResult run(const QStringList& arguments, int timeoutMs = 10000) const {
        QProcess process;
        start(process, arguments);
        ProgramResult r;
        r.finished = process.waitForFinished(timeoutMs);
        if (!r.finished) {
            process.kill();
            process.waitForFinished();
        }
        // A killed program ends with CrashExit, so a timed-out run reports -1 rather than an exit
        // code.
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

  private:
    // Removed with its contents when the ProgramHome is destroyed, so every path above is valid
    // only while the ProgramHome lives.
    QTemporaryDir m_dir;
};

// The window's program, running until the test ends it (killed when the test ends
// early): whether it listens for a second start yet, and what it has logged.
class RunningWindow {
  public:
    RunningWindow(const ProgramHome& home, const QProcessEnvironment& env) {
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(TAVELIN_PROGRAM), {});
        m_process.waitForStarted();
        m_socket = home.runtimeFolder() + QStringLiteral("/tavelin/socket");
    }
    ~RunningWindow() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished();
    }
    // Waits until the window's start listens for a second start.
    bool listening() {
        QElapsedTimer t;
        t.start();
        // Polls every 50 ms for up to 20 s, and gives up at once if the program exits before it
        // listens.
        while (t.elapsed() < 20000 && m_process.state() != QProcess::NotRunning) {
            if (QFileInfo::exists(m_socket)) return true;
            QThread::msleep(50);
        }
        return false;
    }
    QProcess& process() { return m_process; }
    // What was logged since the last takeLog.
    QString err() { return m_err += QString::fromUtf8(m_process.readAllStandardError()); }
    QString takeLog() {
        const QString log = err();
        m_err.clear();
        return log;
    }
    bool waitForLog(const QString& line) {
        QElapsedTimer t;
        t.start();
        // Also finds a line logged before this call, as long as it came after the last takeLog;
        // each wait blocks at most 100 ms for new output.
        while (t.elapsed() < 10000) {
            if (err().contains(line)) return true;
            m_process.waitForReadyRead(100);
        }
        return false;
    }

  private:
    QProcess m_process;
    QString m_socket, m_err;
};
