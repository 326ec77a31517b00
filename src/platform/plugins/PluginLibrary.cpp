#include "platform/plugins/PluginLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "platform/ProgramFolder.h"

#ifndef TAVELIN_PLUGIN_DIR
#define TAVELIN_PLUGIN_DIR ""
#endif

QStringList pluginCandidates(const QString& fileName) {
    const QString programDir = QCoreApplication::applicationDirPath();
    // Installed, the plugins are in the installed lib folder and only there: the build
    // tree they were made in may be gone, or hold plugins of another version.
    if (const auto installed = installedLayout(programDir))
        return {QDir(installed->pluginFolder).filePath(fileName)};
    QStringList out{QDir(programDir).filePath(fileName)};
    const QString built = QStringLiteral(TAVELIN_PLUGIN_DIR);
    if (!built.isEmpty() && QDir(built) != QDir(programDir)) out << QDir(built).filePath(fileName);
    return out;
}

QFunctionPointer resolvePlugin(const QStringList& candidates, const char* symbol, QString* error) {
    QStringList reasons;
    for (const QString& path : candidates) {
        QLibrary library(path);
        if (QFunctionPointer function = library.resolve(symbol)) return function;
        reasons << library.errorString();
    }
    if (error) *error = reasons.join(QStringLiteral("; "));
    return nullptr;
}
