#include "platform/plugins/PluginLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#ifndef TAVELIN_PLUGIN_DIR
#define TAVELIN_PLUGIN_DIR ""
#endif

QStringList pluginCandidates(const QString& fileName) {
    QStringList out{QDir(QCoreApplication::applicationDirPath()).filePath(fileName)};
    const QString built = QStringLiteral(TAVELIN_PLUGIN_DIR);
    if (!built.isEmpty() && QDir(built) != QDir(QCoreApplication::applicationDirPath()))
        out << QDir(built).filePath(fileName);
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
