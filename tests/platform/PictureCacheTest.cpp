// The cache of drawn pictures: what it stores comes back exactly, and a file that is not
// exactly what it wrote (cut short, grown, another key, garbage) is never taken for a
// picture.
#include "platform/PictureCache.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QImage sample() {
    QImage picture(37, 21, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 7, y * 11, (x + y) % 256, 255));
    return picture;
}

QString onlyFile(const QString& folder) {
    const QStringList files = QDir(folder).entryList(QDir::Files);
    return files.size() == 1 ? folder + u'/' + files.front() : QString();
}

TEST(PictureCache, WhatIsStoredComesBackUnderItsKeyOnly) {
    QTemporaryDir dir;
    const PictureCache cache(dir.path() + QStringLiteral("/neu/bilder"));
    EXPECT_TRUE(cache.read("art-100x50").isNull());
    cache.write("art-100x50", sample());
    EXPECT_EQ(cache.read("art-100x50"), sample());
    EXPECT_TRUE(cache.read("art-100x51").isNull());
    // A picture in another format is stored as the pixels the window draws.
    cache.write("rgb", sample().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(cache.read("rgb").format(), QImage::Format_ARGB32_Premultiplied);
}

// A start reads what an earlier start wrote: the file a key goes to is the same in
// every process (a hash seeded per process would miss every time and fill the folder).
TEST(PictureCache, APictureWrittenByAnotherProcessIsFound) {
    QTemporaryDir dir;
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(QProcess::execute(QCoreApplication::applicationFilePath(),
                                    {QStringLiteral("--write-into"), dir.path()}),
                  0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(PictureCache(dir.path()).read("art-37x21"), sample());
}

TEST(PictureCache, DamagedFilesAreNoPictures) {
    const std::vector<std::pair<const char*, std::function<QByteArray(QByteArray)>>> damages{
        {"empty", [](QByteArray) { return QByteArray(); }},
        {"cut in the header", [](QByteArray b) { return b.left(10); }},
        {"one pixel short", [](QByteArray b) { return b.chopped(4); }},
        {"one byte more", [](QByteArray b) { return b + 'x'; }},
        {"garbage", [](QByteArray b) { return QByteArray(b.size(), '\xff'); }},
        {"huge size",
         [](QByteArray b) {
             // The width field (after magic and key) set to the largest number.
             const int at = b.indexOf("key") + 3;
             b.replace(at, 4, QByteArray("\x7f\xff\xff\xff", 4));
             return b;
         }},
    };
    for (const auto& [name, damage] : damages) {
        QTemporaryDir dir;
        const PictureCache cache(dir.path());
        cache.write("key", sample());
        const QString path = onlyFile(dir.path());
        ASSERT_FALSE(path.isEmpty()) << name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = damage(file.readAll());
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_TRUE(cache.read("key").isNull()) << name;
        // The next draw writes a good file again.
        cache.write("key", sample());
        EXPECT_EQ(cache.read("key"), sample()) << name;
    }
}

TEST(PictureCache, AFolderThatCannotBeMadeOnlyMeansNoCache) {
    QTemporaryDir dir;
    QFile blocker(dir.path() + QStringLiteral("/datei"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const PictureCache cache(blocker.fileName() + QStringLiteral("/bilder"));
    cache.write("key", sample());
    EXPECT_TRUE(cache.read("key").isNull());
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--write-into") {
        PictureCache(QString::fromLocal8Bit(argv[2])).write("art-37x21", sample());
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
