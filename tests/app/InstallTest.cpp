// The installed program: `cmake --install` into a temporary DESTDIR under a prefix other than
// the build tree's, and the copy run from there finds its library and data by itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/Pump.h"

namespace {

QString BuildFolder() { return qEnvironmentVariable("ORVALE_BIN_DIR") + "/.."; }
QString SourceFolder() { return qEnvironmentVariable("ORVALE_SOURCE_DIR"); }

class Installed : public testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new QTemporaryDir;
        QProcess install;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", root_->path());
        install.setProcessEnvironment(env);
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(ORVALE_CMAKE_COMMAND,
                      {"--install", BuildFolder(), "--prefix", "/opt/orvale"});
        installed_ = install.waitForFinished(120000) && install.exitCode() == 0;
        log_ = install.readAll();
    }
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << log_.constData(); }

    static QString Prefix() { return root_->path() + "/opt/orvale"; }
    static QString Program() { return Prefix() + "/bin/orvale"; }

    // The installed program with a private home, as a user would run it.
    struct Run {
        QTemporaryDir home;
        QProcess process;
        Run() {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", home.path() + "/config");
            env.insert("XDG_DATA_HOME", home.path() + "/data");
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("SDL_AUDIODRIVER", "dummy");
            process.setProcessEnvironment(env);
        }
        QString DataFolder() const { return home.path() + "/data/Orvale"; }
    };

    static inline QTemporaryDir* root_ = nullptr;
    static inline bool installed_ = false;
    static inline QByteArray log_;
};

}  // namespace

TEST_F(Installed, LayoutIsThatOfADesktopProgram) {
    for (const char* file :
         {"bin/orvale", "lib/orvale/libTessary.so", "share/orvale/url/DXCC.dat",
          "share/orvale/url/IOTA.dat", "share/orvale/url/clusters.txt",
          "share/orvale/url/summit.txt", "share/orvale/url/bogus.txt",
          "share/applications/org.orvale.Orvale.desktop",
          "share/metainfo/org.orvale.Orvale.metainfo.xml",
          "share/icons/hicolor/scalable/apps/orvale.svg",
          "share/icons/hicolor/48x48/apps/orvale.png", "share/man/man1/orvale.1.gz"})
        EXPECT_TRUE(QFile::exists(Prefix() + "/" + file)) << file;
    EXPECT_FALSE(QFile::exists(Prefix() + "/bin/libTessary.so"));
    EXPECT_FALSE(QFile::exists(Prefix() + "/bin/url"));
}

TEST_F(Installed, VersionAndLookupRunFromTheInstalledCopy) {
    Run run;
    run.process.start(Program(), {"--version"});
    ASSERT_TRUE(run.process.waitForFinished(10000));
    EXPECT_EQ(run.process.exitCode(), 0);
    EXPECT_TRUE(run.process.readAllStandardOutput().startsWith("Orvale "));

    // The lookup seeds the user's data folder from the installed data and answers from it.
    run.process.start(Program(), {"--lookup", "DL1ABC"});
    ASSERT_TRUE(run.process.waitForFinished(10000));
    EXPECT_EQ(run.process.exitCode(), 0) << run.process.readAllStandardError().constData();
    EXPECT_TRUE(run.process.readAllStandardOutput().contains("Germany"));
    for (const char* name : {"DXCC.dat", "IOTA.dat", "clusters.txt", "summit.txt", "bogus.txt"})
        EXPECT_TRUE(QFile::exists(run.DataFolder() + "/url/" + name)) << name;
    EXPECT_TRUE(QFile::exists(run.DataFolder() + "/.seeded"));
}

TEST_F(Installed, StartsWithItsTerminalLibraryAndEndsOnSigterm) {
    Run run;
    run.process.start(Program(), {});
    ASSERT_TRUE(run.process.waitForStarted());
    const qint64 pid = run.process.processId();
    // The Cluster page loads the terminal view when it is shown: look for the library among
    // the process's mappings.
    auto mapped = [&] {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        return maps.open(QIODevice::ReadOnly) &&
               maps.readAll().contains("/opt/orvale/lib/orvale/libTessary.so");
    };
    EXPECT_TRUE(PumpUntil(mapped, 15000));
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    ASSERT_TRUE(PumpUntil([&] { return run.process.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(run.home.path() + "/config/Orvale/Orvale.conf"));
}

// Whatever the user's data folder holds in place of a data file or the seeding record (a
// FIFO, a link to /dev/zero, a huge file), and a FIFO in place of the settings file, the
// installed copy reaches its window without waiting for it or reading it, and ends on SIGTERM.
TEST_F(Installed, ReachesItsWindowWhateverStandsInItsDataFolder) {
    enum class Make { Fifo, LinkToZero, Huge };
    struct Case {
        const char* file;  // under the private home
        Make make;
        mode_t after;  // what it is once the program has ended
    } cases[] = {
        {"data/Orvale/url/clusters.txt", Make::Fifo, S_IFIFO},
        {"data/Orvale/.seeded", Make::Fifo, S_IFREG},  // the program's own: replaced
        {"data/Orvale/url/clusters.txt", Make::LinkToZero, S_IFLNK},
        {"data/Orvale/url/DXCC.dat", Make::Huge, S_IFREG},
        {"config/Orvale/Orvale.conf", Make::Fifo, S_IFIFO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Run run;
        const QString path = run.home.path() + "/" + c.file;
        const QByteArray name = QFile::encodeName(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        switch (c.make) {
            case Make::Fifo:
                ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
                break;
            case Make::LinkToZero:
                ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0);
                break;
            case Make::Huge: {
                QFile huge(path);
                ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(1LL << 30));
                break;
            }
        }
        run.process.start(Program(), {});
        ASSERT_TRUE(run.process.waitForStarted());
        const qint64 pid = run.process.processId();
        auto mapped = [&] {
            QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
            return maps.open(QIODevice::ReadOnly) &&
                   maps.readAll().contains("/opt/orvale/lib/orvale/libTessary.so");
        };
        EXPECT_TRUE(PumpUntil(mapped, 15000));
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        ASSERT_TRUE(PumpUntil([&] { return run.process.state() == QProcess::NotRunning; }, 10000));
        EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.process.exitCode(), 0);
        struct stat info {};
        ASSERT_EQ(::lstat(name.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.after);
        if (c.make == Make::Huge) {
            EXPECT_EQ(info.st_size, 1LL << 30);
        }
        // The other data files were seeded beside it.
        EXPECT_TRUE(QFile::exists(run.DataFolder() + "/url/IOTA.dat"));
    }
}

TEST(ManPage, NamesEveryOptionOfTheHelpText) {
    QProcess help;
    help.start(qEnvironmentVariable("ORVALE_BIN_DIR") + "/Orvale", {"--help"});
    ASSERT_TRUE(help.waitForFinished(10000));
    const QString usage = QString::fromLocal8Bit(help.readAllStandardOutput());
    QFile page(SourceFolder() + "/dist/orvale.1.in");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString roff = QString::fromUtf8(page.readAll()).remove(QLatin1Char('\\'));
    QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    int count = 0;
    for (const QRegularExpressionMatch& m : option.globalMatch(usage)) {
        EXPECT_TRUE(roff.contains(m.captured())) << m.captured().toStdString();
        ++count;
    }
    EXPECT_GE(count, 6);
}
