// The settings store under a crash: a child process writes settings in a loop through
// the real store and says after each write that it has finished; it is killed with
// SIGKILL at random moments. After every kill the store must read completely and hold
// every finished write (or a later one), and no temporary file of a cut-short write
// may outlive the next start.
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const QString section = QStringLiteral("Absturz");
const QString counterKey = QStringLiteral("Schreiben");
constexpr int paddingKeys = 60;
const QString filler(300, QLatin1Char('x')); // makes each write long enough to be hit

// A value starts with the number of its write, so "this write or a later one" is a
// comparison of numbers.
qint64 writeNumber(const QString& value) {
    return value.section(QLatin1Char(':'), 0, 0).toLongLong();
}

// The child: pads the store to a few kilobytes, then counts up for ever. Each line on
// the pipe ("key number") is sent only after write() has returned true.
[[noreturn]] void writeForEver(const QString& folder, int reportFd) {
    SettingsStore store(folder);
    const auto report = [&](const QString& key, qint64 n) {
        const QByteArray line = key.toUtf8() + ' ' + QByteArray::number(n) + '\n';
        if (::write(reportFd, line.constData(), line.size()) != line.size()) ::_exit(3);
    };
    qint64 n = writeNumber(store.read(section, counterKey, 0));
    for (int i = 0; i < paddingKeys; ++i) {
        const QString key = QStringLiteral("Polster%1").arg(i);
        if (store.contains(section, key)) continue;
        if (!store.write(section, key, QStringLiteral("1:") + filler)) ::_exit(4);
        report(key, 1);
    }
    for (;;) {
        ++n;
        if (!store.write(section, counterKey, QString::number(n) + QLatin1Char(':') + filler))
            ::_exit(5);
        report(counterKey, n);
    }
}

QStringList temporaryFiles(const QString& folder) {
    return QDir(folder).entryList({"Tavelin.conf.??????"}, QDir::Files | QDir::Hidden);
}

TEST(SettingsStoreCrash, KilledWritersLeaveACompleteStoreWithEveryFinishedWrite) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.filePath("Tavelin");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    QHash<QString, qint64> finished; // key -> number of its last finished write
    int cutShort = 0;
    constexpr int kills = 200;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            writeForEver(folder, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Let a random number of writes finish, then kill at a random moment after that.
        QByteArray received;
        const auto takeLines = [&] {
            qsizetype end;
            int lines = 0;
            while ((end = received.indexOf('\n')) >= 0) {
                const QList<QByteArray> parts = received.left(end).split(' ');
                received.remove(0, end + 1);
                finished[QString::fromUtf8(parts[0])] = parts[1].toLongLong();
                ++lines;
            }
            return lines;
        };
        char buffer[4096];
        for (int wanted = std::uniform_int_distribution<int>(0, 4)(random); wanted > 0;) {
            const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            received.append(buffer, got);
            wanted -= takeLines();
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        // Reports already on the pipe are writes that finished before the kill.
        ssize_t got;
        while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
            received.append(buffer, got);
        ::close(pipeFds[0]);
        takeLines();

        if (!temporaryFiles(folder).isEmpty()) ++cutShort;
        testing::internal::CaptureStderr();
        SettingsStore store(folder);
        const std::string messages = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(store.hadBrokenFile()) << messages;
        ASSERT_TRUE(store.skippedLines().isEmpty()) << messages;
        for (auto it = finished.begin(); it != finished.end(); ++it) {
            ASSERT_TRUE(store.contains(section, it.key())) << qPrintable(it.key());
            const QString value = store.read(section, it.key(), "");
            ASSERT_EQ(value.section(QLatin1Char(':'), 1), filler) << qPrintable(it.key());
            const qint64 stored = writeNumber(value);
            ASSERT_GE(stored, it.value()) << qPrintable(it.key());
            // At most the one write that was under way when the kill came.
            ASSERT_LE(stored, it.value() + 1) << qPrintable(it.key());
            // What the file holds now counts as finished, reported or not.
            it.value() = stored;
        }
        ASSERT_EQ(temporaryFiles(folder), QStringList()) << "the start must remove them";
    }
    EXPECT_GT(finished.value(counterKey), 0);
    std::printf("%d of %d kills left a cut-short write behind\n", cutShort, kills);
}

} // namespace
