/*
 * Tests the log_file helpers that save and reload the log, spot and announcement texts.
 * SuggestedName and Footer format a local time. Write puts the content and then the footer into a
 * file, replacing it whole, reporting a reason on failure and leaving the old file untouched. Read
 * and Replay read back up to the first NUL, Replay in bounded pieces handed to a callback.
 * Failures are forced with a file-size limit, missing folders, links, a FIFO and devices.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/MessageBox.h"
#include "spots/LogFile.h"
#include "support/Pump.h"

using namespace log_file;

TEST(LogFile, NamesAndFootersCarryTheLocalTime) {
    // With TZ set to UTC, local time equals the stamp, so the expected texts hold on any machine.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t when = 1796997900;  // 14:05 on 11 December 2026
    // The name is the hour and minute, then the month name and day, then the year; the kind only
    // adds a prefix.
    EXPECT_EQ(SuggestedName(Kind::Log, when), "14-05 December-11 2026.txt");
    EXPECT_EQ(SuggestedName(Kind::Spots, when), "DXSpots-14-05 December-11 2026.txt");
    EXPECT_EQ(SuggestedName(Kind::Announcements, when), "Announcements-14-05 December-11 2026.txt");
    EXPECT_EQ(Footer(Kind::Log, when), "Log saved: 14-05 December-11 2026\r\n");
    EXPECT_EQ(Footer(Kind::Spots, when), "DX Spots saved: 14-05 December-11 2026\r\n");
    EXPECT_EQ(Footer(Kind::Announcements, when), "Announcements saved: 14-05 December-11 2026\r\n");
    // Removes the variable, so later tests use the system zone again.
    unsetenv("TZ");
    tzset();
}

TEST(LogFile, WriteReplacesAndReadStopsAtNul) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    SpotList spots{DxSpot::FromLine("DX de A1AAA:     14025.0  Q1XYZ"),
                   DxSpot::FromLine("DX de B1BBB:      7010.0  Q2XYZ")};
    QString error;
    // Written first so the second call has to replace "old" rather than append to it.
    ASSERT_TRUE(Write(path, "old", "", &error));
    // The footer follows the content, and each spot line ends in CRLF.
    ASSERT_TRUE(Write(path, SpotsContent(spots), "DX Spots saved: x\r\n", &error));
    EXPECT_EQ(Read(path), QByteArray("DX de A1AAA:     14025.0  Q1XYZ\r\n"
                                     "DX de B1BBB:      7010.0  Q2XYZ\r\n"
                                     "DX Spots saved: x\r\n"));
    // Giving the size keeps the NUL and the bytes after it in the file.
    ASSERT_TRUE(Write(path, QByteArray("abc\0def", 7), "", &error));
    EXPECT_EQ(Read(path), QByteArray("abc"));
    // A missing file reads as no value.
    EXPECT_FALSE(Read(dir.path() + "/missing.txt"));
    EXPECT_EQ(AnnouncementsContent({"To ALL de K1ABC: x"}), "To ALL de K1ABC: x\r\n");
}

TEST(LogFile, FailedWriteReportsWhyAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    QString error;
    ASSERT_TRUE(Write(path, "the old log\r\n", "", &error));

    // The disk "fills up" part way through the new file.
    signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored above, going past the limit makes the write fail with an error instead
    // of ending the process; the old limit is saved so it can be put back.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // A 16-byte limit lets the new file start but not hold 4096 bytes.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = Write(path, QByteArray(4096, 'x'), "footer\r\n", &error);
    // The limit is restored before any check, so a failed expectation leaves no limit on the rest
    // of the run.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    // The old content must still be there in full.
    EXPECT_EQ(Read(path), QByteArray("the old log\r\n"));

    EXPECT_FALSE(Write(dir.path() + "/no/such/folder/log.txt", "x", "", &error));
    EXPECT_FALSE(error.isEmpty());
}

// The write-then-rename must never put a regular file where the user's target is a link, a
// FIFO or a device: a link is followed to its file, anything else is refused with a reason.
TEST(LogFile, SavingFollowsLinksAndRefusesWhatIsNotAFile) {
    QTemporaryDir dir;
    const QString real = dir.path() + "/real.txt";
    ASSERT_TRUE(Write(real, "old", "", nullptr));
    const QString link = dir.path() + "/link.txt";
    // A relative target, resolved from the link's own folder.
    ASSERT_EQ(::symlink("real.txt", QFile::encodeName(link).constData()), 0);
    const QString chain = dir.path() + "/chain.txt";
    ASSERT_EQ(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(chain).constData()),
              0);
    const QString dangling = dir.path() + "/dangling.txt";
    // Points at a file that does not exist yet, so the write has to create new.txt and keep the
    // link.
    ASSERT_EQ(::symlink("new.txt", QFile::encodeName(dangling).constData()), 0);
    const QString loop = dir.path() + "/loop.txt";
    // Points at itself, so it never resolves.
    ASSERT_EQ(::symlink("loop.txt", QFile::encodeName(loop).constData()), 0);
    const QString fifo = dir.path() + "/fifo.txt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.path() + "/null.txt";
    // A link to a device, which must still be a link afterwards.
    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(device).constData()), 0);

    auto isLink = [](const QString& p) { return QFileInfo(p).isSymLink(); };
    QString error;
    ASSERT_TRUE(Write(link, "through the link", "\r\n", &error)) << error.toStdString();
    EXPECT_TRUE(isLink(link));
    EXPECT_EQ(Read(real), QByteArray("through the link\r\n"));
    ASSERT_TRUE(Write(chain, "two links", "", &error));
    EXPECT_TRUE(isLink(chain) && isLink(link));
    EXPECT_EQ(Read(real), QByteArray("two links"));
    ASSERT_TRUE(Write(dangling, "made", "", &error));
    EXPECT_TRUE(isLink(dangling));
    EXPECT_EQ(Read(dir.path() + "/new.txt"), QByteArray("made"));

    // A FIFO, a link to a device, a folder and a link loop must each be refused with a reason.
    for (const QString& refused : {fifo, device, dir.path(), loop}) {
        error.clear();
        EXPECT_FALSE(Write(refused, "x", "", &error)) << refused.toStdString();
        EXPECT_FALSE(error.isEmpty()) << refused.toStdString();
    }
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(isLink(device));
    // No temporary file from the refused or the successful writes may be left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.XXXXXX", "*.txt.*"}, QDir::Files).size(), 0);
}

// A replay reads in bounded pieces up to the first NUL and never waits on a FIFO.
TEST(LogFile, ReplayStreamsPiecesAndRefusesAFifo) {
    QTemporaryDir dir;
    const QString big = dir.path() + "/big.txt";
    QByteArray text;
    // At least three pieces of text, so the reads have to be split.
    for (int i = 0; text.size() < 3 * static_cast<qsizetype>(kReplayPiece); ++i)
        text += "DX de A1AAA:     14025.0  Q" + QByteArray::number(i) + "\r\n";
    // The footer carries a NUL, so the replay must end right after "tail".
    ASSERT_TRUE(Write(big, text, QByteArray("tail\0ignored", 12), nullptr));
    std::size_t largest = 0;
    QByteArray replayed;
    ASSERT_TRUE(Replay(big, [&](std::string_view piece) {
        largest = std::max(largest, piece.size());
        replayed.append(piece.data(), static_cast<qsizetype>(piece.size()));
        return true;
    }));
    EXPECT_LE(largest, kReplayPiece);
    EXPECT_EQ(replayed, text + "tail");

    int calls = 0;
    // The callback returns false on its second call, which must end the replay.
    ASSERT_TRUE(Replay(big, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);  // stopped when asked

    const QString fifo = dir.path() + "/fifo.txt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QStringList boxes;
    platform::SetMessageBoxHook([&](const platform::MessageBoxCall& c) {
        boxes << c.text;
        return platform::BoxAnswer::Ok;
    });
    // A FIFO would block a read until a writer appears, and /dev/zero has no end; both must be
    // refused.
    EXPECT_FALSE(Replay(fifo, [](std::string_view) { return true; }));
    EXPECT_FALSE(Replay("/dev/zero", [](std::string_view) { return true; }));
    // The boxes may arrive later through the event loop, so the loop is pumped until both are
    // recorded, with a bound of 1000.
    PumpUntil([&] { return boxes.size() == 2; }, 1000);
    platform::SetMessageBoxHook(nullptr);
    EXPECT_EQ(boxes.size(), 2);
}
