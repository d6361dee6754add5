// Seeding the user's data folder from the shipped one: copies what is missing, follows the
// shipped data while the user's copy is untouched, and never overwrites the user's edits.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/DataSeeding.h"

namespace {

struct Folders {
    QTemporaryDir dir;
    QString Shipped() const { return dir.path() + "/share/orvale/url"; }
    QString User() const { return dir.path() + "/home/Orvale/url"; }
    QString Record() const { return dir.path() + "/home/Orvale/.seeded"; }
    Folders() { QDir().mkpath(Shipped()); }

    static void Write(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void Ship(const QString& name, const QByteArray& text) { Write(Shipped() + "/" + name, text); }
    void Edit(const QString& name, const QByteArray& text) { Write(User() + "/" + name, text); }
    QByteArray Mine(const QString& name) const { return Read(User() + "/" + name); }
    platform::SeedOutcome Seed() const {
        return platform::SeedDataFolder(Shipped(), User(), Record());
    }
};

}  // namespace

TEST(DataSeeding, FreshFolderGetsEveryShippedFileAndARecord) {
    Folders f;
    f.Ship("DXCC.dat", "dxcc v1\n");
    f.Ship("clusters.txt", "clusters v1\n");
    platform::SeedOutcome out = f.Seed();
    EXPECT_EQ(out.copied, (QStringList{"DXCC.dat", "clusters.txt"}));
    EXPECT_TRUE(out.failed.isEmpty());
    EXPECT_EQ(f.Mine("DXCC.dat"), "dxcc v1\n");
    EXPECT_EQ(f.Mine("clusters.txt"), "clusters v1\n");
    // The record reads like sha256sum's output, so a user can check the copies by hand.
    QByteArray record = Folders::Read(f.Record());
    EXPECT_EQ(record.count('\n'), 2);
    EXPECT_TRUE(record.contains("  DXCC.dat\n"));

    // A second start with nothing new changes nothing.
    out = f.Seed();
    EXPECT_TRUE(out.copied.isEmpty() && out.replaced.isEmpty() && out.kept.isEmpty());
}

TEST(DataSeeding, NewerShippedDataReplacesOnlyUntouchedCopies) {
    Folders f;
    f.Ship("DXCC.dat", "dxcc v1\n");
    f.Ship("clusters.txt", "clusters v1\n");
    f.Ship("bogus.txt", "bogus v1\n");
    f.Seed();
    f.Edit("clusters.txt", "my own clusters\n");
    QFile::remove(f.User() + "/bogus.txt");

    // A package update ships new files.
    f.Ship("DXCC.dat", "dxcc v2\n");
    f.Ship("clusters.txt", "clusters v2\n");
    f.Ship("IOTA.dat", "iota v1\n");
    platform::SeedOutcome out = f.Seed();
    EXPECT_EQ(out.replaced, QStringList{"DXCC.dat"});
    EXPECT_EQ(out.kept, QStringList{"clusters.txt"});
    EXPECT_EQ(out.copied, (QStringList{"IOTA.dat", "bogus.txt"}));
    EXPECT_EQ(f.Mine("DXCC.dat"), "dxcc v2\n");
    EXPECT_EQ(f.Mine("clusters.txt"), "my own clusters\n");
    EXPECT_EQ(f.Mine("IOTA.dat"), "iota v1\n");
    EXPECT_EQ(f.Mine("bogus.txt"), "bogus v1\n");

    // The user's edit stays the user's through every later update.
    f.Ship("clusters.txt", "clusters v3\n");
    f.Ship("DXCC.dat", "dxcc v3\n");
    out = f.Seed();
    EXPECT_EQ(f.Mine("clusters.txt"), "my own clusters\n");
    EXPECT_EQ(f.Mine("DXCC.dat"), "dxcc v3\n");
}

TEST(DataSeeding, FilesWithoutARecordAreKeptUnlessTheyMatch) {
    // A folder from before records were kept, or a record that is damaged.
    Folders f;
    QDir().mkpath(f.User());
    f.Ship("DXCC.dat", "dxcc v1\n");
    f.Ship("summit.txt", "summit v1\n");
    f.Edit("DXCC.dat", "dxcc of unknown origin\n");
    f.Edit("summit.txt", "summit v1\n");
    Folders::Write(f.Record(), "not a record line\nxyz  summit.txt\n");
    platform::SeedOutcome out = f.Seed();
    EXPECT_EQ(out.kept, QStringList{"DXCC.dat"});
    EXPECT_EQ(f.Mine("DXCC.dat"), "dxcc of unknown origin\n");

    // The matching copy is now on record and follows the next shipped version.
    f.Ship("summit.txt", "summit v2\n");
    out = f.Seed();
    EXPECT_EQ(out.replaced, QStringList{"summit.txt"});
    EXPECT_EQ(f.Mine("summit.txt"), "summit v2\n");
}

TEST(DataSeeding, AFolderThatCannotBeMadeReportsEveryFile) {
    // For example a file where the data folder should be.
    Folders f;
    f.Ship("DXCC.dat", "dxcc v1\n");
    f.Ship("IOTA.dat", "iota v1\n");
    QDir().mkpath(f.dir.path() + "/home");
    Folders::Write(f.dir.path() + "/home/Orvale", "a file, not a folder\n");
    platform::SeedOutcome out = f.Seed();
    EXPECT_EQ(out.failed.mid(0, 2), (QStringList{"DXCC.dat", "IOTA.dat"}));
    EXPECT_TRUE(out.copied.isEmpty());
    EXPECT_EQ(Folders::Read(f.dir.path() + "/home/Orvale"), "a file, not a folder\n");
}
