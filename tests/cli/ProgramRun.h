#pragma once
// Runs the built program in a home of its own (settings, runtime folder) and collects
// what it prints.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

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
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

  private:
    QTemporaryDir m_dir;
};
