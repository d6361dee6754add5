// The program binary itself: command line, orderly ends on signals, --connect.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "support/FakeCluster.h"
#include "support/Pump.h"

namespace {

// Uses the folder in ORVALE_BIN_DIR when it is set, and otherwise the bin folder beside the one
// holding the test binary.
QString Program() {
    QString dir = qEnvironmentVariable("ORVALE_BIN_DIR");
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath() + "/../bin";
    return dir + "/Orvale";
}

// Each run gets its own temporary home and program folder, so settings and cluster lists never
// carry over between runs. The process is declared last, so it is destroyed before the folders are
// removed.
struct ProgramRun {
    QTemporaryDir home;
    QTemporaryDir folder;
    QProcess process;

    ProgramRun() {
        // The tests write clusters.txt and startup.txt into this url folder, so it must exist
        // before they do.
        QDir().mkpath(folder.path() + "/url");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Pointing the XDG folders into the temporary home puts the program's settings file where
        // Settings() looks for it.
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        // The offscreen platform lets the window come up with no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
    }
    QString Settings() const { return home.path() + "/config/Orvale/Orvale.conf"; }
    // An ASSERT here returns only from Start, so a failed start still leaves the calling test
    // running.
    void Start(QStringList args) {
        args << "--program-folder" << folder.path();
        process.start(Program(), args);
        ASSERT_TRUE(process.waitForStarted());
    }
    // Ends the program with a signal once it runs; returns its exit code.
    int Terminate(int signal) {
        // Returns -1 when there is no process id, and also when the exit was not normal, because
        // exitCode() means nothing after a crash.
        Pump(1500);  // let the window come up
        if (process.processId() <= 0) return -1;
        ::kill(static_cast<pid_t>(process.processId()), signal);
        // The program gets up to 10 s to close its connections and store its settings.
        EXPECT_TRUE(PumpUntil([&] { return process.state() == QProcess::NotRunning; }, 10000));
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

}  // namespace

// One QProcess is reused for three runs in turn. --version and --help end at once with text on
// stdout, and an unknown option ends with a nonzero code.
TEST(Program, VersionAndHelpNeedNoWindow) {
    QProcess p;
    p.start(Program(), {"--version"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().startsWith("Orvale "));
    p.start(Program(), {"--help"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_TRUE(p.readAllStandardOutput().contains("--program-folder DIR"));
    p.start(Program(), {"--bogus"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_NE(p.exitCode(), 0);
}

// Each signal gets a fresh run whose home starts empty, so the keys found afterwards were written
// while the program shut down.
TEST(Program, SigtermAndSigintEndInOrderAndStoreTheSettings) {
    for (int sig : {SIGTERM, SIGINT}) {
        ProgramRun run;
        run.Start({});
        EXPECT_EQ(run.Terminate(sig), 0);
        QSettings s(run.Settings(), QSettings::IniFormat);
        for (const char* name :
             {"WordWrap", "DisableTextScroll", "DisableGridScroll", "SendSpots", "SendTarget"})
            EXPECT_TRUE(s.contains(QStringLiteral("DXCluster/") + name)) << name;
    }
}

TEST(Program, ConnectLogsInAndSigtermSaysBye) {
    FakeCluster fake;
    ProgramRun run;
    QFile list(run.folder.path() + "/url/clusters.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // A cluster list line holds a node name, a host and a port, separated by blanks.
    list.write(
        QStringLiteral("FAKE           127.0.0.1                %1\n").arg(fake.Port()).toLatin1());
    list.close();
    QDir().mkpath(run.home.path() + "/config/Orvale");
    {
        // The inner scope destroys the QSettings, which writes the callsign to disk before the
        // program starts.
        QSettings s(run.Settings(), QSettings::IniFormat);
        s.setValue("DXCluster/Callsign", "Q1TEST");
    }
    run.Start({"--connect", "FAKE"});
    ASSERT_TRUE(fake.WaitForClient(10000));
    // The program answers a login prompt with the stored callsign.
    fake.Send("login: ");
    EXPECT_TRUE(fake.WaitForReceived("Q1TEST\n", 10000));
    EXPECT_EQ(run.Terminate(SIGTERM), 0);
    // The received text builds up across calls, so this checks that "bye" came straight after the
    // login.
    EXPECT_TRUE(fake.WaitForReceived("Q1TEST\nbye\n", 5000));
}

// Two nodes come from the command line and THIRD NODE, whose name holds a blank, comes from the
// ConnectAtStart setting. FIRST is named in both places.
TEST(Program, ConnectGivenTwiceAndConnectAtStartOpenOneConnectionEach) {
    FakeCluster first, second, third;
    ProgramRun run;
    QFile list(run.folder.path() + "/url/clusters.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QStringLiteral("FIRST          127.0.0.1                %1\n"
                              "SECOND         127.0.0.1                %2\n"
                              "THIRD NODE     127.0.0.1                %3\n")
                   .arg(first.Port())
                   .arg(second.Port())
                   .arg(third.Port())
                   .toLatin1());
    list.close();
    QDir().mkpath(run.home.path() + "/config/Orvale");
    {
        QSettings s(run.Settings(), QSettings::IniFormat);
        s.setValue("DXCluster/Callsign", "Q1TEST");
        // FIRST is named on the command line as well: it gets one connection, not two.
        s.setValue("DXCluster/ConnectAtStart", "THIRD NODE\nFIRST");
    }
    run.Start({"--connect", "FIRST", "--connect", "SECOND"});
    for (FakeCluster* node : {&first, &second, &third}) {
        ASSERT_TRUE(node->WaitForClient(10000));
        node->Send("login: ");
        EXPECT_TRUE(node->WaitForReceived("Q1TEST\n", 10000));
    }
    // No second client reaches FIRST within 500 ms, so the duplicate name opened only one
    // connection.
    EXPECT_FALSE(first.ClientPending(500));
    EXPECT_EQ(run.Terminate(SIGTERM), 0);
    for (FakeCluster* node : {&first, &second, &third})
        EXPECT_TRUE(node->WaitForReceived("Q1TEST\nbye\n", 5000));
}

// A signal ends the program in order whatever box is open: the Cluster page's box about a
// missing terminal library while the window comes up, or the one about a FIFO given to
// --replay (which must not be waited on either).
TEST(Program, SigtermEndsWhileABoxIsOpen) {
    // When true, the program runs without its terminal library. When false, it gets a FIFO to
    // replay, and opening a FIFO for reading blocks until a writer comes, which none ever does
    // here.
    for (bool withoutLibrary : {true, false}) {
        ProgramRun run;
        QString program = Program();
        QStringList args{"--program-folder", run.folder.path()};
        if (withoutLibrary) {
            // A copy of the program in a folder without libTessary.so beside it.
            program = run.folder.path() + "/Orvale";
            // The copy is run from the temporary folder, which holds no libTessary.so.
            ASSERT_TRUE(QFile::copy(Program(), program));
        } else {
            const QString fifo = run.folder.path() + "/log.txt";
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            args << "--replay" << fifo;
        }
        QProcess& p = run.process;
        p.start(program, args);
        ASSERT_TRUE(p.waitForStarted());
        // 2500 ms is enough for the box to open, and for the replay, which starts about a second
        // after the window, to reach its FIFO.
        Pump(2500);  // the window and the box come up; the replay starts a second later
        // The program must still be running, held by its box, before the signal is sent.
        ASSERT_EQ(p.state(), QProcess::Running) << withoutLibrary;
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        EXPECT_TRUE(PumpUntil([&] { return p.state() == QProcess::NotRunning; }, 10000))
            << withoutLibrary;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << withoutLibrary;
        EXPECT_EQ(p.exitCode(), 0) << withoutLibrary;
        QSettings s(run.Settings(), QSettings::IniFormat);
        // A stored WordWrap key shows that the settings were written despite the open box.
        EXPECT_TRUE(s.contains("DXCluster/WordWrap")) << withoutLibrary;
    }
}

TEST(Program, ALostConnectionComesBackLoggedInWithItsStartUpCommands) {
    FakeCluster fake;
    ProgramRun run;
    QFile list(run.folder.path() + "/url/clusters.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(
        QStringLiteral("FAKE           127.0.0.1                %1\n").arg(fake.Port()).toLatin1());
    list.close();
    QFile commands(run.folder.path() + "/url/startup.txt");
    ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
    // Each startup line names a node, then a colon, then the command sent to that node after
    // login.
    commands.write("FAKE:sh/dx 5\r\n");
    commands.close();
    QDir().mkpath(run.home.path() + "/config/Orvale");
    {
        QSettings s(run.Settings(), QSettings::IniFormat);
        s.setValue("DXCluster/Callsign", "Q1TEST");
    }
    run.Start({"--connect", "FAKE"});
    ASSERT_TRUE(fake.WaitForClient(10000));
    fake.Send("login: ");
    ASSERT_TRUE(fake.WaitForReceived("Q1TEST\n", 10000));
    // The node's prompt after login is what sends the startup command.
    fake.Send("Q1TEST de FAKE 13-Dec-2026 1015Z >");
    ASSERT_TRUE(fake.WaitForReceived("Q1TEST\nsh/dx 5\n", 10000));
    // Waiting 15 s leaves room for the reconnect delay of about 5 s.
    fake.Reset();  // the link breaks: the program comes back by itself, about 5 s later
    ASSERT_TRUE(fake.WaitForClient(15000));
    fake.Send("login: ");
    // The received text runs on across the break: the old connection's last command, then the new
    // login.
    ASSERT_TRUE(fake.WaitForReceived("sh/dx 5\nQ1TEST\n", 10000));
    fake.Send("Q1TEST de FAKE 13-Dec-2026 1016Z >");
    EXPECT_TRUE(fake.WaitForReceived("sh/dx 5\nQ1TEST\nsh/dx 5\n", 10000));
    EXPECT_EQ(run.Terminate(SIGTERM), 0);
}

// A replay log that does not exist ends the program with code 2 and its name on stderr, without
// waiting on any window.
TEST(Program, ReplayOfALogThatIsNotThereSaysSoAndEnds) {
    ProgramRun run;
    run.Start({"--replay", run.folder.path() + "/no-such-log.txt"});
    ASSERT_TRUE(run.process.waitForFinished(10000));
    EXPECT_EQ(run.process.exitCode(), 2);
    EXPECT_TRUE(run.process.readAllStandardError().contains("no-such-log.txt"));
}
