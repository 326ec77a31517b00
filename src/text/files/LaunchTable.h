#pragma once
// The programs the launch commands try, in order, each as an argument list (the program
// and its arguments; never a command line for a shell), and the loop that starts the
// first candidate that starts. A path with blanks, quotes, "$(…)" or line breaks is one
// argument and reaches the program unchanged, so no short form is needed.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace files {

enum class LaunchEntry {
    Standardprogramm, // mnuDatei1, mnuKopienach
    Word,             // mnuDatei2
    Wordpad,          // mnuDatei3
    Notepad,          // mnuDatei4
    Excel,            // mnuDatei5
    Bild,             // Bildprogramm
    Zwischenablage,   // mnuZwischenablage (no target)
    Ordner,           // mnuDateiOrdner, mnuProgrammOrdner (target: a folder)
    Adresse,          // mnuHomepage, mnuKatechismus, mnuEMail (target: address or path)
};

using Candidate = QStringList; // program, then its arguments

QList<Candidate> launchCandidates(LaunchEntry entry, const QString& target = QString());

// Starts a program; true when it started (a program not on PATH does not).
using StartProgram = std::function<bool(const Candidate&)>;

struct LaunchResult {
    int started = -1;  // index of the candidate that started, -1 when none did
    Candidate command; // that candidate
    bool ok() const { return started >= 0; }
};

// Tries the candidates in order and stops at the first that starts.
LaunchResult launchFirst(const QList<Candidate>& candidates, const StartProgram& start);

// The status text when no candidate started.
QString launchFailedText();

// The folder of the current file with its trailing separator ("/home/a/sprueche.txt" →
// "/home/a/"): everything up to the last separator, so a folder whose name contains
// the file's name keeps it.
QString folderOfFile(const QString& path);

} // namespace files
