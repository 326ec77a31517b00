// The real program launcher; see ProgramLauncher.h.
#include "platform/launch/ProgramLauncher.h"

#include <QProcess>
#include <QStandardPaths>

// Looks the name up exactly as start() does, so a true result means start() will find the same
// program.
bool QtProgramLauncher::programExists(const QString& name) const {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

bool QtProgramLauncher::start(const QStringList& command) {
    if (command.isEmpty() || command.first().isEmpty()) return false;
    const QString program = QStandardPaths::findExecutable(command.first());
    if (program.isEmpty()) return false;
    // The remaining items go to the program as separate arguments, with no shell, and the call
    // does not wait for it.
    return QProcess::startDetached(program, command.mid(1));
}

files::LaunchResult launchFirst(IProgramLauncher& launcher,
                                const QList<files::Candidate>& candidates) {
    // Each candidate is tried through launcher.start(), so a recording launcher sees the same
    // attempts.
    return files::launchFirst(candidates,
                              [&](const files::Candidate& c) { return launcher.start(c); });
}
