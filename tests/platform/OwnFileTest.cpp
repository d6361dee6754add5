// Writing the program's own files: whatever stands in a file's place (a link, a FIFO, a second
// name of another file) is never written through, and nothing waits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/OwnFile.h"
#include "support/Watchdog.h"

using namespace platform;

namespace {

struct Place {
    QTemporaryDir dir;
    QString Name() const { return dir.filePath("own.txt"); }
    QString Other() const { return dir.filePath("other.txt"); }
    static QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }
    static void Write(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static mode_t Kind(const QString& path) {
        struct stat info {};
        return ::lstat(Encoded(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
    }
};

// What stands in the file's place before the write.
struct Occupant {
    const char* what;
    std::function<void(const Place&)> make;
};

const Occupant kOccupants[] = {
    {"nothing", [](const Place&) {}},
    {"a regular file", [](const Place& p) { Place::Write(p.Name(), "old\n"); }},
    {"a link to another file",
     [](const Place& p) {
         Place::Write(p.Other(), "other\n");
         ASSERT_EQ(::symlink("other.txt", Place::Encoded(p.Name()).constData()), 0);
     }},
    {"a dangling link",
     [](const Place& p) {
         ASSERT_EQ(::symlink("other.txt", Place::Encoded(p.Name()).constData()), 0);
     }},
    {"a FIFO",
     [](const Place& p) { ASSERT_EQ(::mkfifo(Place::Encoded(p.Name()).constData(), 0600), 0); }},
    {"a link to a FIFO",
     [](const Place& p) {
         ASSERT_EQ(::mkfifo(Place::Encoded(p.Other()).constData(), 0600), 0);
         ASSERT_EQ(::symlink("other.txt", Place::Encoded(p.Name()).constData()), 0);
     }},
    {"a second name of another file",
     [](const Place& p) {
         Place::Write(p.Other(), "other\n");
         ASSERT_EQ(
             ::link(Place::Encoded(p.Other()).constData(), Place::Encoded(p.Name()).constData()),
             0);
     }},
    {"a folder", [](const Place& p) { QDir().mkpath(p.Name()); }},
};

}  // namespace

// Whole-file writes. The user's files (Refuse) keep a link or special file as it is; the
// program's own (Replace) get a regular file in its place. Another file is never changed.
TEST(OwnFile, WholeWritesNeverGoThroughWhatStandsInThePlace) {
    struct Expected {
        bool refused, replaced;  // written, per policy
    };
    const Expected expected[] = {
        {true, true},  {true, true},  {false, true}, {false, true},
        {false, true}, {false, true}, {true, true},  {false, false},
    };
    static_assert(std::size(expected) == std::size(kOccupants));
    for (std::size_t i = 0; i < std::size(kOccupants); ++i) {
        for (InPlace policy : {InPlace::Refuse, InPlace::Replace}) {
            Place p;
            kOccupants[i].make(p);
            const mode_t otherKind = Place::Kind(p.Other());
            QString error;
            bool written;
            {
                Watchdog watchdog(std::string("writing over ") + kOccupants[i].what);
                written = WriteOwnFile(p.Name(), "new\n", policy, &error);
            }
            const bool want =
                policy == InPlace::Refuse ? expected[i].refused : expected[i].replaced;
            const std::string what = std::string(kOccupants[i].what) +
                                     (policy == InPlace::Refuse ? ", refuse" : ", replace");
            EXPECT_EQ(written, want) << what;
            EXPECT_EQ(error.isEmpty(), want) << what << ": " << error.toStdString();
            if (written) {
                EXPECT_EQ(Place::Kind(p.Name()), S_IFREG) << what;
                EXPECT_EQ(Place::Read(p.Name()), "new\n") << what;
            }
            // The other file, if any, is as it was; no temporary file stays behind.
            EXPECT_EQ(Place::Kind(p.Other()), otherKind) << what;
            if (otherKind == S_IFREG) {
                EXPECT_EQ(Place::Read(p.Other()), "other\n") << what;
            }
            EXPECT_EQ(QDir(p.dir.path())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                     QDir::System)
                          .size(),
                      otherKind ? 2 : 1)
                << what;
        }
    }
    Place p;
    Place::Write(p.Name(), "x");
    ::chmod(Place::Encoded(p.Name()).constData(), 0640);
    ASSERT_TRUE(WriteOwnFile(p.Name(), "y", InPlace::Refuse));
    struct stat info {};
    ::stat(Place::Encoded(p.Name()).constData(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);  // an existing file keeps its permissions
    QFile::remove(p.Name());
    ASSERT_TRUE(WriteOwnFile(p.Name(), "z", InPlace::Refuse, nullptr, 0600));
    ::stat(Place::Encoded(p.Name()).constData(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// A download written in pieces: whatever is in the file's place but a regular file of its own
// is removed, not written through or waited for; a folder is refused.
TEST(OwnFile, OpenForWritingStartsAFreshFileOfItsOwn) {
    for (const Occupant& setup : kOccupants) {
        Place p;
        setup.make(p);
        const mode_t otherKind = Place::Kind(p.Other());
        QString error;
        int fd;
        {
            Watchdog watchdog(std::string("opening over ") + setup.what);
            fd = OpenOwnFileForWriting(p.Name(), &error);
        }
        const bool folder = std::string(setup.what) == "a folder";
        if (folder) {
            EXPECT_LT(fd, 0);
            EXPECT_EQ(error, "It is not a regular file.");
            continue;
        }
        ASSERT_GE(fd, 0) << setup.what << ": " << error.toStdString();
        EXPECT_EQ(::write(fd, "new\n", 4), 4);
        ::close(fd);
        EXPECT_EQ(Place::Kind(p.Name()), S_IFREG) << setup.what;
        EXPECT_EQ(Place::Read(p.Name()), "new\n") << setup.what;  // from its start
        EXPECT_EQ(Place::Kind(p.Other()), otherKind) << setup.what;
        if (otherKind == S_IFREG) {
            EXPECT_EQ(Place::Read(p.Other()), "other\n") << setup.what;
        }
    }
}
