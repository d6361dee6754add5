#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>

#include "spots/LogFile.h"

using namespace log_file;

TEST(LogFile, NamesAndFootersCarryTheLocalTime) {
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t when = 1796997900;  // 14:05 on 11 December 2026
    EXPECT_EQ(SuggestedName(Kind::Log, when), "14-05 December-11 2026.txt");
    EXPECT_EQ(SuggestedName(Kind::Spots, when), "DXSpots-14-05 December-11 2026.txt");
    EXPECT_EQ(SuggestedName(Kind::Announcements, when),
              "Announcements-14-05 December-11 2026.txt");
    EXPECT_EQ(Footer(Kind::Log, when), "Log saved: 14-05 December-11 2026\r\n");
    EXPECT_EQ(Footer(Kind::Spots, when), "DX Spots saved: 14-05 December-11 2026\r\n");
    EXPECT_EQ(Footer(Kind::Announcements, when), "Announcements saved: 14-05 December-11 2026\r\n");
    unsetenv("TZ");
    tzset();
}

TEST(LogFile, WriteReplacesAndReadStopsAtNul) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    SpotList spots{DxSpot::FromLine("DX de A1AAA:     14025.0  Q1XYZ"),
                   DxSpot::FromLine("DX de B1BBB:      7010.0  Q2XYZ")};
    QString error;
    ASSERT_TRUE(Write(path, "old", "", &error));
    ASSERT_TRUE(Write(path, SpotsContent(spots), "DX Spots saved: x\r\n", &error));
    EXPECT_EQ(Read(path), QByteArray("DX de A1AAA:     14025.0  Q1XYZ\r\n"
                                     "DX de B1BBB:      7010.0  Q2XYZ\r\n"
                                     "DX Spots saved: x\r\n"));
    ASSERT_TRUE(Write(path, QByteArray("abc\0def", 7), "", &error));
    EXPECT_EQ(Read(path), QByteArray("abc"));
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
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = Write(path, QByteArray(4096, 'x'), "footer\r\n", &error);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(path), QByteArray("the old log\r\n"));

    EXPECT_FALSE(Write(dir.path() + "/no/such/folder/log.txt", "x", "", &error));
    EXPECT_FALSE(error.isEmpty());
}
