#pragma once
// The program's own plugins: libraries beside the program that hold the work with
// heavy dependencies (the web engine, sound, printing, archives). Each is loaded the
// first time its work is asked for, so that a start maps none of those libraries.
#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// Where a plugin file is looked for: installed, the installed lib folder only; else
// the executable's folder, then the folder the build put it in.
QStringList pluginCandidates(const QString& fileName);

// The exported function `symbol` of the first plugin among `candidates` that loads;
// nullptr when none does, with the loader's reason in `error`. A loaded plugin stays
// loaded for the rest of the run.
QFunctionPointer resolvePlugin(const QStringList& candidates, const char* symbol,
                               QString* error = nullptr);

template <typename Function>
Function resolvePluginFunction(const QString& fileName, const char* symbol,
                               QString* error = nullptr) {
    return reinterpret_cast<Function>(resolvePlugin(pluginCandidates(fileName), symbol, error));
}
