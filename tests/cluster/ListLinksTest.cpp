// The user's lists in url/ (clusters.txt, pwl.txt, startup.txt) may be symbolic links the user
// made: they are read through, but never written through, and the user hears why a save did
// not happen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cluster/ClusterList.h"
#include "cluster/PasswordList.h"
#include "cluster/StartupCommands.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "support/Pump.h"

namespace {

struct Linked {
    QTemporaryDir dir;
    QString Url(const char* name) const { return dir.path() + "/url/" + name; }
    QString Outside(const char* name) const { return dir.path() + "/outside/" + name; }
    Linked() {
        QDir().mkpath(dir.path() + "/url");
        QDir().mkpath(dir.path() + "/outside");
    }
    // url/NAME made a link to outside/NAME, which holds `text` unless it is null.
    void Link(const char* name, const QByteArray& text, mode_t mode = 0644) const {
        if (!text.isNull()) {
            QFile f(Outside(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(Outside(name)).constData(), mode), 0);
        }
        ASSERT_EQ(::symlink(QFile::encodeName(Outside(name)).constData(),
                            QFile::encodeName(Url(name)).constData()),
                  0);
    }
    QByteArray Read(const char* name) const {
        QFile f(Outside(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    mode_t Mode(const char* name) const {
        struct stat info {};
        return ::stat(QFile::encodeName(Outside(name)).constData(), &info) == 0
                   ? info.st_mode & 07777
                   : 0;
    }
    bool IsLink(const char* name) const {
        struct stat info {};
        return ::lstat(QFile::encodeName(Url(name)).constData(), &info) == 0 &&
               S_ISLNK(info.st_mode);
    }
};

}  // namespace

TEST(ListLinks, AreReadThroughButNeverWrittenThrough) {
    Linked f;
    QStringList boxes;
    platform::SetMessageBoxHook([&](const platform::MessageBoxCall& call) {
        boxes << call.text;
        return platform::BoxAnswer::Ok;
    });
    auto notSaved = [&](const char* name) {
        return "The file " + f.Url(name) + " could not be saved.\r\nIt is a symbolic link.";
    };

    f.Link("startup.txt", "ALPHA:sh/dx 5\r\n");
    EXPECT_EQ(startup_commands::For(f.Url("startup.txt"), "ALPHA"), QStringList{"sh/dx 5"});
    EXPECT_FALSE(startup_commands::Write(f.Url("startup.txt"), {{"ALPHA", {"bye"}}}));
    EXPECT_EQ(f.Read("startup.txt"), "ALPHA:sh/dx 5\r\n");

    // A password file others may read, linked: read, and closed to others as the file itself
    // would be, but neither rewritten nor appended to.
    f.Link("pwl.txt", "GB7:old\r\n", 0644);
    EXPECT_EQ(password_list::Lookup(f.Url("pwl.txt"), "GB7"), QString("old"));
    EXPECT_FALSE(password_list::Store(f.Url("pwl.txt"), "GB7", "new"));
    EXPECT_FALSE(password_list::Forget(f.Url("pwl.txt"), {"GB7"}));
    EXPECT_FALSE(password_list::Append(f.Url("pwl.txt"), "DX", "secret"));
    EXPECT_EQ(f.Read("pwl.txt"), "GB7:old\r\n");
    EXPECT_EQ(f.Mode("pwl.txt"), 0600u);

    f.Link("clusters.txt", "GB7            gb7.example.org          7300\r\n");
    QString error;
    EXPECT_FALSE(cluster_list::Write(f.Url("clusters.txt"), {{"NEW", "host", "23", 23}}, &error));
    EXPECT_EQ(error, "It is a symbolic link.");
    EXPECT_EQ(f.Read("clusters.txt"), "GB7            gb7.example.org          7300\r\n");

    // A dangling link: nothing is made where it points.
    QFile::remove(f.Url("startup.txt"));
    QFile::remove(f.Outside("startup.txt"));
    f.Link("startup.txt", QByteArray());
    EXPECT_FALSE(startup_commands::Write(f.Url("startup.txt"), {{"ALPHA", {"sh/dx"}}}));
    EXPECT_EQ(f.Read("startup.txt"), "<missing>");

    for (const char* name : {"startup.txt", "pwl.txt", "clusters.txt"}) EXPECT_TRUE(f.IsLink(name));
    Pump(20);
    platform::SetMessageBoxHook(nullptr);
    EXPECT_EQ(boxes.filter(notSaved("startup.txt")).size(), 1) << boxes.join(" | ").toStdString();
    EXPECT_EQ(boxes.filter(notSaved("pwl.txt")).size(), 1) << boxes.join(" | ").toStdString();
}
