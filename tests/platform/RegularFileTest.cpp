#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "support/Pump.h"

using namespace platform;

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

// Every kind of thing a data file's name may stand for: only regular files within the cap are
// read, nothing ever waits (a FIFO without a writer) or reads without end (/dev/zero), and
// the user hears about each file that was there but not read.
TEST(RegularFile, ReadsOnlyRegularFilesWithinTheCap) {
    QTemporaryDir dir;
    const QString small = dir.filePath("clusters.txt");
    ASSERT_TRUE(Write(small, "GB7 host 23\r\n"));
    const QString exact = dir.filePath("exact.txt");
    ASSERT_TRUE(Write(exact, QByteArray(100, 'x')));
    const QString sparse = dir.filePath("sparse.txt");
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(1LL << 30));  // 1 GB of nothing on disk
    }
    const QString fifo = dir.filePath("fifo.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath("link.txt");
    ASSERT_EQ(::symlink("clusters.txt", QFile::encodeName(link).constData()), 0);
    const QString dangling = dir.filePath("dangling.txt");
    ASSERT_EQ(::symlink("nothing.txt", QFile::encodeName(dangling).constData()), 0);

    QStringList boxes;
    SetMessageBoxHook([&](const MessageBoxCall& c) {
        boxes << c.text;
        return BoxAnswer::Ok;
    });
    struct Case {
        QString path;
        qint64 cap;
        FileStatus status;
        QByteArray bytes;
        bool told;
    } cases[] = {
        {small, 1024, FileStatus::Ok, "GB7 host 23\r\n", false},
        {link, 1024, FileStatus::Ok, "GB7 host 23\r\n", false},  // a link to a file is fine
        {exact, 100, FileStatus::Ok, QByteArray(100, 'x'), false},
        {exact, 99, FileStatus::TooLarge, {}, true},
        {sparse, kListFileCap, FileStatus::TooLarge, {}, true},
        {fifo, kListFileCap, FileStatus::NotRegular, {}, true},
        {"/dev/zero", kDataFileCap, FileStatus::NotRegular, {}, true},
        {dir.path(), kListFileCap, FileStatus::NotRegular, {}, true},
        {dir.filePath("missing.txt"), 1024, FileStatus::Missing, {}, false},
        {dangling, 1024, FileStatus::Missing, {}, false},
        {QString(), 1024, FileStatus::Missing, {}, false},
    };
    for (const Case& c : cases) {
        boxes.clear();
        QElapsedTimer clock;
        clock.start();
        FileBytes read = ReadSmallFile(c.path, c.cap);
        EXPECT_LT(clock.elapsed(), 1000) << c.path.toStdString();
        EXPECT_EQ(read.status, c.status) << c.path.toStdString();
        EXPECT_EQ(read.bytes, c.bytes) << c.path.toStdString();
        Pump(20);  // the box comes once the current event is done
        EXPECT_EQ(boxes.size(), c.told ? 1 : 0) << c.path.toStdString();
        if (c.told) {
            EXPECT_TRUE(boxes.value(0).contains(c.path)) << boxes.value(0).toStdString();
        }
    }
    EXPECT_EQ(FileProblemText(fifo, FileStatus::NotRegular),
              fifo + " is not a regular file.\r\nOrvale has not read it.");
    EXPECT_EQ(FileProblemText(exact, FileStatus::TooLarge, 1024 * 1024),
              exact + " is larger than 1024 KB.\r\nOrvale has not read it.");

    // The same problem reported twice while its box is up is shown once.
    ReportFileProblem("twice");
    ReportFileProblem("twice");
    boxes.clear();
    Pump(20);
    EXPECT_EQ(boxes.size(), 1);

    // Read in pieces, as a replay does.
    RegularFile file;
    EXPECT_EQ(file.Open(fifo), FileStatus::NotRegular);
    ASSERT_EQ(file.Open(small), FileStatus::Ok);
    char piece[5];
    QByteArray all;
    for (qint64 n; (n = file.Read(piece, sizeof piece)) > 0;) all.append(piece, n);
    EXPECT_EQ(all, "GB7 host 23\r\n");
    Pump(20);
    SetMessageBoxHook(nullptr);
}
