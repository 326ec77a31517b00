// Builds the real services and the program. Before that, the command line: --help,
// --version, --vers and --suche are answered without a window, and a second start of the
// window hands over to the first.
#include <QApplication>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/QtServices.h"
#include "platform/SessionEnd.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/activation/WindowActivation.h"

namespace {

void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

QStringList rawArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The answers that need no window: no display is asked for, no web engine loaded.
int answerWithoutWindow(const cli::Request& request, int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    switch (request.action) {
    case cli::Action::Help:
        print(stdout, cli::usageText());
        return cli::Done;
    case cli::Action::Version:
        print(stdout, cli::versionText());
        return cli::Done;
    case cli::Action::Verse: {
        const Paths paths = realPaths();
        SettingsStore store(paths.configFolder);
        const cli::VerseOutput verse = cli::verse(
            request.file, paths.programFolder, paths.cacheFolder, store,
            [] {
                // 24 random bits: every float in [0, 1), never 1.
                return static_cast<float>(QRandomGenerator::global()->generate() >> 8) /
                       16777216.0f;
            },
            cli::VerseWish{paths.stateFolder, request.today
                                                  ? std::optional<QDate>(QDate::currentDate())
                                                  : std::nullopt});
        print(stdout, verse.out);
        print(stderr, verse.err);
        return verse.exitCode;
    }
    case cli::Action::Search: {
        const Paths paths = realPaths();
        SettingsStore store(paths.configFolder);
        const cli::SearchOutput found = cli::searchVerses(
            request.words, request.file, paths.programFolder, paths.cacheFolder, store,
            [](QByteArrayView text) {
                std::fwrite(text.data(), 1, static_cast<size_t>(text.size()), stdout);
            });
        std::fflush(stdout);
        print(stderr, found.err);
        return found.exitCode;
    }
    case cli::Action::Wrong:
    case cli::Action::Window:
        break;
    }
    print(stderr, cli::wrongArgumentText(request.wrong));
    return cli::WrongUsage;
}

} // namespace

int main(int argc, char* argv[]) {
    const cli::Request request = cli::parse(rawArguments(argc, argv));
    if (request.action != cli::Action::Window) return answerWithoutWindow(request, argc, argv);

    QApplication app(argc, argv);
    setUpApplication();

    const Paths paths = realPaths();
    SingleInstance instance(
        SingleInstance::defaultFolder(paths.configFolder + QStringLiteral("/instance")));
    if (instance.claim(&activation::tokenForHandOver) == SingleInstance::Role::Second)
        return cli::Done;

    SettingsStore store(paths.configFolder);
    Program program(makeQtServices(paths), store);
    QWidget& window = program.window();
    instance.setRaiseHandler([&window, &program](const QByteArray& token) {
        // Asked for while a notification greets: the window opens on its verse.
        if (program.openFromNotification()) return;
        // On Wayland only the compositor brings a window forward, and only for a token it
        // gave out: the second start's. Without one (X11, or no token) the window raises
        // and activates itself, as far as the desktop lets it.
        if (window.isMinimized()) window.showNormal();
        window.raise();
        if (!activation::activate(window.windowHandle(), token)) window.activateWindow();
    });
    // The window is closed as the user closes it, so that closing stores what it stores;
    // a read under way ends first and the window closes after it.
    SessionEnd sessionEnd([&window] {
        if (!window.isVisible()) {
            // A greeting that never opened its window has nothing to store.
            QCoreApplication::quit();
            return;
        }
        window.close();
        if (!window.isVisible()) QCoreApplication::quit();
    });
    if (request.autostart)
        program.startFromAutostart();
    else
        program.start();
    return app.exec();
}
