// The start-up commands file and its editor: read as the other lists are (never waiting on a
// FIFO, never reading a huge file), and no command with a control character is ever taken.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>

#include "cluster/CClustersDialog.h"
#include "cluster/CCommandsDialog.h"
#include "cluster/StartupCommands.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "support/Watchdog.h"

namespace {

class StartupCommands : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        QDir().mkpath(folder.path() + "/url");
        platform::SetProgramFolder(folder.path());
        platform::SetMessageBoxHook([this](const platform::MessageBoxCall& call) {
            boxes << call.text;
            return platform::BoxAnswer::Ok;
        });
    }
    void TearDown() override {
        Pump(20);  // a box still to come is this test's, not the next one's
        platform::SetMessageBoxHook(nullptr);
    }
    QString Path() const { return folder.path() + "/url/startup.txt"; }
    void Write(const QByteArray& bytes) {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The boxes shown since the last call (a file problem is shown once the current event is
    // done).
    QStringList Shown() {
        Pump(20);
        QStringList shown = boxes;
        boxes.clear();
        return shown;
    }
    QTemporaryDir folder;
    QStringList boxes;
};

}  // namespace

// Read at every login and whenever the cluster editor opens: a FIFO in its place must not hang
// the program, nor a huge file (or /dev/zero) fill memory or freeze the window.
TEST_F(StartupCommands, OnlyARegularFileWithinTheCapIsRead) {
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(Path()).constData(), 0600), 0); }},
        {"a file one byte over the cap",
         [&] {
             QFile f(Path());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.write("FAKE:sh/dx\r\n") > 0);
             ASSERT_TRUE(f.resize(platform::kListFileCap + 1));
         }},
        {"a sparse file of 1 GB",
         [&] {
             QFile f(Path());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(1LL << 30));
         }},
        {"a link to /dev/zero",
         [&] { ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(Path()).constData()), 0); }},
    };
    for (const Case& c : cases) {
        QFile::remove(Path());
        c.make();
        {
            Watchdog watchdog(std::string("reading start-up commands from ") + c.what);
            EXPECT_TRUE(startup_commands::Read(Path()).empty()) << c.what;
            EXPECT_TRUE(startup_commands::For(Path(), "FAKE").isEmpty()) << c.what;
            // The cluster editor reads it too.
            CClustersDialog editor;
        }
        const QStringList shown = Shown();
        ASSERT_FALSE(shown.isEmpty()) << c.what;
        EXPECT_TRUE(shown[0].startsWith(Path() + " is ")) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].endsWith("Orvale has not read it.")) << shown[0].toStdString();
    }
}

// A CR inside a command would reach the node as a second command ("bye" logs the user out),
// a NUL or ESC as garbage: such a line is skipped, and the user told which, once.
TEST_F(StartupCommands, ALineWithAControlCharacterIsSkippedAndNamedOnce) {
    const char text[] =
        "# comment with a \x01 in it\r\n"  // 1: a comment, whatever it holds
        "ALPHA:sh/dx 5\rbye\r\n"           // 2: CR inside
        "ALPHA:announce 12:00 QRT\r\n"     // 3: a colon belongs to the command
        "ALPHA:set/\0nul\r\n"              // 4: NUL
        "ALPHA:\t sh/dx 10 \t\r\r\n"       // 5: blanks and CRs around it are not inside it
        "ALPHA:sh/dx \x1b[31m5\r\n"        // 6: ESC
        "ALPHA:sh/dx\x7f 5\n"              // 7: DEL
        "BRAVO:sh/dx\t20\r\n"              // 8: a tab inside
        "BRAVO:set/skimmer\r\n";           // 9
    Write(QByteArray(text, sizeof text - 1));
    const auto commands = startup_commands::Read(Path());
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands.at("ALPHA"), (QStringList{"announce 12:00 QRT", "sh/dx 10"}));
    EXPECT_EQ(commands.at("BRAVO"), QStringList{"set/skimmer"});
    EXPECT_EQ(Shown(), QStringList{"Lines 2, 4, 6, 7, 8 of " + Path() +
                                   " hold control characters.\r\nOrvale does not send those "
                                   "commands."});

    // Read again at the next login, and by the editor: not said again.
    EXPECT_EQ(startup_commands::For(Path(), "ALPHA"),
              (QStringList{"announce 12:00 QRT", "sh/dx 10"}));
    { CClustersDialog editor; }
    EXPECT_TRUE(Shown().isEmpty());

    Write("ALPHA:sh/dx 5\r\nALPHA:sh/dx 5\rbye\r\n");
    EXPECT_EQ(startup_commands::For(Path(), "ALPHA"), QStringList{"sh/dx 5"});
    EXPECT_EQ(Shown(), QStringList{"Line 2 of " + Path() +
                                   " holds a control character.\r\nOrvale does not send that "
                                   "command."});

    // Nor are such commands ever written into the file, where a CR or LF would make lines.
    ASSERT_TRUE(startup_commands::Write(
        Path(), {{"ALPHA", {"sh/dx 5", "sh/dx 5\rbye", "x\nBRAVO:bye"}}, {"BRAVO", {"ok"}}}));
    QFile written(Path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(),
              "# Sent after each login: cluster name, a colon, the command.\r\n"
              "ALPHA:sh/dx 5\r\nBRAVO:ok\r\n");
}

// The editor takes no line with a control character (pasted, say): it names the line, selects
// it and stays open; once the line is mended it closes.
TEST_F(StartupCommands, TheEditorRefusesALineWithAControlCharacter) {
    CCommandsDialog dialog("ALPHA", {});
    const QString bad = QString("set/") + QChar(0) + "nul";
    struct Case {
        QString text;
        int line;  // 0: taken
    } cases[] = {
        {"sh/dx 5\n\n" + bad + "\nannounce 12:00 QRT", 3},
        {QString("sh/dx\t5"), 1},
        {QString("sh/dx 5") + QChar(0x1b) + "[31m", 1},
        {QString("sh/dx 5\nok") + QChar(0x7f), 2},
        {QString("  sh/dx 5\t\n\nannounce 12:00 QRT  "), 0},
    };
    for (const Case& c : cases) {
        dialog.setResult(QDialog::Rejected);
        dialog.Editor()->setPlainText(c.text);
        dialog.accept();
        const QStringList shown = Shown();
        if (c.line == 0) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.text.toStdString();
            EXPECT_TRUE(shown.isEmpty()) << c.text.toStdString();
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.text.toStdString();
        ASSERT_EQ(shown.size(), 1) << c.text.toStdString();
        EXPECT_EQ(shown[0], QStringLiteral("Line %1 holds a control character, which a start-up "
                                           "command cannot hold.")
                                .arg(c.line));
        EXPECT_EQ(dialog.Editor()->textCursor().selectedText(), c.text.split('\n').at(c.line - 1));
    }
    EXPECT_EQ(dialog.Commands(), (QStringList{"sh/dx 5", "announce 12:00 QRT"}));
}
