#include "app/CommandQueue.h"

#include <QString>
#include <gtest/gtest.h>

// A command that arrives during a read waits until the read has ended and the command
// that read has finished; commands that waited keep their order.
TEST(CommandQueue, ACommandDuringAReadWaitsForTheReadingCommandToFinish) {
    CommandQueue queue;
    QString log;
    queue.run([&] {
        log += "read-start ";
        queue.beginRead();
        queue.run([&] { log += "click "; }); // arrives while events run in the read
        queue.run([&] { log += "key "; });
        queue.endRead();
        log += "read-end ";
        log += "shown "; // the rest of the command that read
    });
    EXPECT_EQ(log, QStringLiteral("read-start read-end shown click key "));
}

TEST(CommandQueue, OutsideAReadACommandRunsAtOnce) {
    CommandQueue queue;
    QString log;
    queue.run([&] {
        log += "a ";
        queue.run([&] { log += "b "; }); // a command that runs another one
        log += "c ";
    });
    EXPECT_EQ(log, QStringLiteral("a b c "));
    EXPECT_FALSE(queue.readRunning());
}

TEST(CommandQueue, AWaitingCommandThatReadsMakesTheNextOneWaitAgain) {
    CommandQueue queue;
    QString log;
    const auto reading = [&](const QString& name) {
        return [&, name] {
            log += name + "< ";
            queue.beginRead();
            queue.run([&, name] { log += name + "-late "; });
            queue.endRead();
            log += name + "> ";
        };
    };
    queue.beginRead();
    queue.run(reading("one"));
    queue.run(reading("two"));
    EXPECT_EQ(log, QString());
    queue.endRead();
    EXPECT_EQ(log, QString()) << "nothing runs by itself when a read ends";
    queue.run([&] { log += "next "; });
    EXPECT_EQ(log, QStringLiteral("next one< one> two< two> one-late two-late "));
}

TEST(CommandQueue, DeferredCommandsWaitEvenWithoutARead) {
    CommandQueue queue;
    QString log;
    queue.run([&] {
        queue.defer([&] { log += "closed "; });
        log += "first ";
    });
    EXPECT_EQ(log, QStringLiteral("first closed "));
}
