#pragma once
// The real program with scripted services in a folder of its own: a program folder,
// the settings store and the desktop folders under one temporary folder.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "ScriptedServices.h"
#include "app/Program.h"
#include "platform/SettingsStore.h"

class ProgramFixture : public ::testing::Test {
  protected:
    // Makes the folders and opens the store; the test writes its files and settings,
    // then calls startProgram.
    void prepareFolders() {
        paths.programFolder = dir.path() + QStringLiteral("/program");
        paths.configFolder = dir.path() + QStringLiteral("/config/Tavelin");
        paths.desktopFolder = dir.path() + QStringLiteral("/Desktop");
        paths.autostartFolder = dir.path() + QStringLiteral("/config/autostart");
        QDir().mkpath(paths.programFolder);
        store = std::make_unique<SettingsStore>(paths.configFolder);
    }
    void startProgram() {
        program = std::make_unique<Program>(makeScriptedServices(paths, state), *store);
        state.window = &program->window();
        program->start();
    }
    // Starts the program and waits until its window is the active one, as a user has
    // it in front of them.
    void startActive() {
        startProgram();
        program->window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&program->window()));
    }
    QString file(const QString& name) const { return paths.programFolder + '/' + name; }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    Paths paths;
    ScriptedState state;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Program> program;
};

// The window tests' main: a real application, German as the program's users have it.
inline int runWindowTests(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
