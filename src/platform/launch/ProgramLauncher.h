#pragma once
// Starts another program of the desktop. The interface lets the automation driver record
// the commands instead of starting them; the real one starts the program itself with
// its arguments, so no shell ever reads a path.
#include "text/files/LaunchTable.h"

#include <QStringList>

class IProgramLauncher {
  public:
    virtual ~IProgramLauncher() = default;
    // True when a program of that name is found where start() looks for it.
    virtual bool programExists(const QString& name) const = 0;
    // True when the program started; it is not waited for.
    virtual bool start(const QStringList& command) = 0;
};

class QtProgramLauncher : public IProgramLauncher {
  public:
    // A program named without a folder is looked up on PATH; one that is not there, or
    // is not executable, does not start.
    bool programExists(const QString& name) const override;
    bool start(const QStringList& command) override;
};

// The first candidate of the list that starts, through the launcher.
files::LaunchResult launchFirst(IProgramLauncher& launcher,
                                const QList<files::Candidate>& candidates);
