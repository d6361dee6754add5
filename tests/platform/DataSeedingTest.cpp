// Seeding the user's data folder from the shipped one: copies what is missing, follows the
// shipped data while the user's copy is untouched, and never overwrites the user's edits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/DataSeeding.h"
#include "platform/MessageBox.h"
#include "support/Pump.h"
#include "support/Watchdog.h"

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
        Watchdog watchdog("seeding " + User().toStdString());
        return platform::SeedDataFolder(Shipped(), User(), Record());
    }

    static mode_t Kind(const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
    }
    static void Link(const QString& target, const QString& path) {
        ASSERT_EQ(
            ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
            0);
    }
    static void Fifo(const QString& path) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
};

// The texts of the boxes shown while it lives.
struct Boxes {
    QStringList texts;
    Boxes() {
        platform::SetMessageBoxHook([this](const platform::MessageBoxCall& call) {
            texts << call.text;
            return platform::BoxAnswer::Ok;
        });
    }
    ~Boxes() { platform::SetMessageBoxHook(nullptr); }
    QStringList Shown() {
        Pump(20);  // a file problem is shown once the current event is done
        return texts;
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

// A link in the user's folder belongs to the user: seeding never writes to what it points to
// (nor creates that), and says so only where it kept a copy or an update from happening.
TEST(DataSeeding, LinksAreLeftAloneAndNeverWrittenThrough) {
    Folders f;
    Boxes boxes;
    const QString outside = f.dir.path() + "/outside";
    QDir().mkpath(outside);
    f.Ship("clusters.txt", "clusters v1\n");
    f.Ship("bogus.txt", "bogus v1\n");
    f.Ship("summit.txt", "summit v1\n");
    f.Ship("DXCC.dat", "dxcc v1\n");
    f.Seed();

    // The record moved elsewhere and linked; a dangling link where a copy is missing; an
    // untouched copy moved elsewhere and linked; a link to the user's own list; a link to
    // what the shipped file holds.
    const QByteArray record = Folders::Read(f.Record());
    QFile::rename(f.Record(), outside + "/record.txt");
    Folders::Link(outside + "/record.txt", f.Record());
    QFile::remove(f.User() + "/clusters.txt");
    Folders::Link(outside + "/made.txt", f.User() + "/clusters.txt");
    QFile::rename(f.User() + "/bogus.txt", outside + "/bogus.txt");
    Folders::Link(outside + "/bogus.txt", f.User() + "/bogus.txt");
    Folders::Write(outside + "/summit.txt", "my summit pages\n");
    QFile::remove(f.User() + "/summit.txt");
    Folders::Link(outside + "/summit.txt", f.User() + "/summit.txt");
    QFile::rename(f.User() + "/DXCC.dat", outside + "/DXCC.dat");
    Folders::Link(outside + "/DXCC.dat", f.User() + "/DXCC.dat");

    f.Ship("bogus.txt", "bogus v2\n");
    f.Ship("summit.txt", "summit v2\n");
    f.Ship("IOTA.dat", "iota v1\n");  // a new file, so that the record is written
    const platform::SeedOutcome out = f.Seed();
    EXPECT_EQ(out.copied, QStringList{"IOTA.dat"});
    EXPECT_EQ(out.kept, (QStringList{"DXCC.dat", "bogus.txt", "clusters.txt", "summit.txt"}));
    EXPECT_TRUE(out.replaced.isEmpty() && out.failed.isEmpty());
    EXPECT_FALSE(QFile::exists(outside + "/made.txt"));
    EXPECT_EQ(Folders::Read(outside + "/bogus.txt"), "bogus v1\n");
    EXPECT_EQ(Folders::Read(outside + "/summit.txt"), "my summit pages\n");
    EXPECT_EQ(Folders::Read(outside + "/DXCC.dat"), "dxcc v1\n");
    for (const char* name : {"clusters.txt", "bogus.txt", "summit.txt", "DXCC.dat"})
        EXPECT_EQ(Folders::Kind(f.User() + "/" + name), S_IFLNK) << name;
    // The record was read through its link and written as a file of the data folder in its
    // place; the file the link named is as it was.
    EXPECT_EQ(Folders::Read(outside + "/record.txt"), record);
    EXPECT_EQ(Folders::Kind(f.Record()), S_IFREG);
    const QByteArray now = Folders::Read(f.Record());
    EXPECT_TRUE(now.contains("  IOTA.dat\n") && now.contains("  bogus.txt\n")) << now.data();

    // Told about the dangling link and the update the link kept out, nothing else.
    const QStringList shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 2) << shown.join(" | ").toStdString();
    for (const char* name : {"bogus.txt", "clusters.txt"})
        EXPECT_EQ(shown.filter(f.User() + "/" + name + " is a symbolic link.").size(), 1) << name;
    EXPECT_TRUE(shown[0].endsWith("Orvale does not write through it and has left it as it is."));
}

// Whatever stands in the user's folder or in place of the record, seeding neither waits for it
// (a FIFO without a writer), nor reads it without end (/dev/zero), nor reads a huge file, and
// the record ends up a regular file again.
TEST(DataSeeding, SpecialAndHugeFilesNeitherHangNorGetRead) {
    Folders f;
    Boxes boxes;
    const QString outside = f.dir.path() + "/outside";
    QDir().mkpath(outside);
    QDir().mkpath(f.User());
    for (const char* name : {"clusters.txt", "summit.txt", "IOTA.dat", "DXCC.dat", "bogus.txt"})
        f.Ship(name, QByteArray(name) + " v1\n");
    Folders::Fifo(f.User() + "/clusters.txt");
    Folders::Link("/dev/zero", f.User() + "/summit.txt");
    Folders::Fifo(outside + "/fifo");
    Folders::Link(outside + "/fifo", f.User() + "/bogus.txt");
    QDir().mkpath(f.User() + "/DXCC.dat");
    {
        QFile huge(f.User() + "/IOTA.dat");
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(1LL << 30));  // 1 GB of nothing on disk
    }
    Folders::Fifo(f.Record());

    platform::SeedOutcome out = f.Seed();
    EXPECT_EQ(out.kept,
              (QStringList{"DXCC.dat", "IOTA.dat", "bogus.txt", "clusters.txt", "summit.txt"}));
    EXPECT_TRUE(out.failed.isEmpty());
    EXPECT_EQ(Folders::Kind(f.User() + "/clusters.txt"), S_IFIFO);
    EXPECT_EQ(Folders::Kind(outside + "/fifo"), S_IFIFO);
    EXPECT_EQ(QFileInfo(f.User() + "/IOTA.dat").size(), 1LL << 30);
    // Nothing was recorded, so the record was not written: it is still the FIFO.
    EXPECT_EQ(Folders::Kind(f.Record()), S_IFIFO);
    // Their readers say what they are once they are read; seeding has nothing to add.
    EXPECT_TRUE(boxes.Shown().isEmpty()) << boxes.texts.join(" | ").toStdString();

    // Once a file is copied, the record replaces the FIFO (and a link to a FIFO) in its place.
    for (const QString& record : {f.Record(), outside + "/record-fifo"}) {
        QFile::remove(f.User() + "/clusters.txt");
        QFile::remove(f.Record());
        if (record == f.Record()) {
            Folders::Fifo(f.Record());
        } else {
            Folders::Fifo(record);
            Folders::Link(record, f.Record());
        }
        out = f.Seed();
        EXPECT_EQ(out.copied, QStringList{"clusters.txt"});
        EXPECT_TRUE(out.failed.isEmpty());
        EXPECT_EQ(Folders::Kind(f.Record()), S_IFREG);
        EXPECT_TRUE(Folders::Read(f.Record()).contains("  clusters.txt\n"));
        EXPECT_EQ(Folders::Kind(record), record == f.Record() ? S_IFREG : S_IFIFO);
    }
}
