/*
 * Checks the cluster list, start-up command, password and option files, and the dialogs that edit
 * them. Each test works inside a fresh temporary program folder whose url subfolder holds the
 * files. The fixture resets stored settings, points the program folder at the temporary one, and
 * can swap message boxes for a recorder so that refusals and warnings become strings to compare.
 * TearDown clears the message-box and modal hooks so one test's scripted answers do not reach the
 * next. Files are written and read back byte for byte, so the tests pin down line endings, column
 * widths and file permissions as well as contents.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "cluster/CClustersDialog.h"
#include "cluster/CCommandsDialog.h"
#include "cluster/CConnectDialog.h"
#include "cluster/COptionsDialog.h"
#include "cluster/ClusterList.h"
#include "cluster/ClusterSettings.h"
#include "cluster/PasswordList.h"
#include "cluster/StartupCommands.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/TempHome.h"

namespace {

class ClusterFiles : public testing::Test {
protected:
    // The url subfolder must exist before any file is written, because QFile opens files there
    // without creating folders. SetProgramFolder makes the code under test read and write in this
    // same temporary folder, which is what Path points into.
    void SetUp() override {
        TempHome::ResetSettings();
        QDir().mkpath(folder.path() + "/url");
        platform::SetProgramFolder(folder.path());
    }
    // Clearing both hooks here keeps one test's scripted answers from reaching dialogs in the next
    // test.
    void TearDown() override {
        platform::SetMessageBoxHook(nullptr);
        platform::SetModalHook(nullptr);
    }
    // Message boxes are recorded, not shown.
    QStringList RecordBoxes() {
        // Every box is answered Ok and its text appended to boxes. The returned list is a copy
        // taken before any box is recorded, so the tests read the member boxes instead.
        platform::SetMessageBoxHook([this](const platform::MessageBoxCall& c) {
            boxes << c.text;
            return platform::BoxAnswer::Ok;
        });
        return boxes;
    }
    // Returns only the permission bits, for example 0600 for a private file. It returns 0 when
    // stat fails, so a missing file never matches an expected mode.
    mode_t Mode(const char* name) {
        struct stat info {};
        return stat(QFile::encodeName(Path(name)).constData(), &info) == 0 ? info.st_mode & 0777
                                                                           : 0;
    }
    QString Path(const char* name) { return folder.path() + "/url/" + name; }
    // ASSERT_TRUE in a void helper returns from the helper only: the calling test goes on, but the
    // failure is recorded.
    void Write(const char* name, const QByteArray& bytes) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable file gives an empty array rather than an error, so comparisons with
    // expected contents simply fail.
    QByteArray ReadAll(const char* name) {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Each test gets its own QTemporaryDir, so files and FIFOs made by one test are gone before
    // the next begins.
    QTemporaryDir folder;
    QStringList boxes;
};

}  // namespace

// The lines show the fixed layout the parser reads: a 15-character name column, a 25-character
// host column starting at column 15, and the port from column 40. A line needs at least 40
// characters. The NOPORT line is exactly 40 and parses with port 0, while SHORT, at 39, is no
// entry. A leading # makes a comment, a trailing CR does not spoil the port, and a port that is
// not a number gives 0 while name and host still count.
TEST_F(ClusterFiles, ClusterLinesByFixedColumns) {
    struct Case {
        QString line;
        bool entry;
        QString name, host;
        int port;
    } cases[] = {
        {"GB7MBC         gb7mbc.spoo.org          8000", true, "GB7MBC", "gb7mbc.spoo.org", 8000},
        {"VE7CC          dxc.ve7cc.net            23\r", true, "VE7CC", "dxc.ve7cc.net", 23},
        {"NOPORT         host.example.org         ", true, "NOPORT", "host.example.org", 0},
        {"SHORT          host.example.org        ", false, "", "", 0},  // 39 characters
        {"#COMMENT       host.example.org         23", false, "", "", 0},
        {"ODD            host.example.org         x7", true, "ODD", "host.example.org", 0},
    };
    for (const auto& c : cases) {
        auto e = cluster_list::ParseLine(c.line);
        // The line is printed on failure so the failing case can be told apart.
        ASSERT_EQ(e.has_value(), c.entry) << c.line.toStdString();
        if (!e) continue;
        EXPECT_EQ(e->name, c.name);
        EXPECT_EQ(e->host, c.host);
        EXPECT_EQ(e->port, c.port);
    }
}

// Save writes only into a clusters.txt that already exists: with no file, even a complete row
// leaves the disk untouched.
TEST_F(ClusterFiles, EditorSavesSortedCutRowsAndOnlyIntoAnExistingFile) {
    CClustersDialog absent;
    absent.New();
    absent.Table()->item(0, 0)->setText("NEW");
    absent.Table()->item(0, 1)->setText("host");
    absent.Table()->item(0, 2)->setText("23");
    absent.Save();
    EXPECT_FALSE(QFile::exists(Path("clusters.txt")));

    // This file mixes a comment line with an LF ending. The editor loads one row, and the comment
    // is not written back.
    Write("clusters.txt", "# comment\nZULU           zulu.example.org         7300\n");
    CClustersDialog editor;
    ASSERT_EQ(editor.Table()->rowCount(), 1);
    editor.New();
    auto* t = editor.Table();
    // The 22-character name is cut to the 15-character column, giving ALPHA-CLUSTER-L. The
    // seven-digit port 1234567 is cut to 12345.
    t->item(1, 0)->setText("ALPHA-CLUSTER-LONGNAME");  // 22 characters: cut to 15
    t->item(1, 1)->setText("alpha.example.org");
    t->item(1, 2)->setText("1234567");
    // A row without a host is left out of the file but kept in the table.
    editor.New();
    t->item(2, 0)->setText("NOHOST");
    t->item(2, 2)->setText("23");
    editor.Save();
    // Rows are written sorted by name, ALPHA before ZULU, each padded to the columns and ended
    // with CR LF, though the input used LF.
    EXPECT_EQ(ReadAll("clusters.txt"),
              QByteArray("ALPHA-CLUSTER-Lalpha.example.org        12345\r\n"
                         "ZULU           zulu.example.org         7300\r\n"));
    EXPECT_EQ(t->rowCount(), 3);  // the incomplete row stays in the table
}

// Pressing "New" is the start of typing a cluster's name: its first cell is open for it.
TEST_F(ClusterFiles, EditorNewRowTakesTheTypingAtOnce) {
    // QApplication reports focus only inside the active window, so the dialog is shown and
    // activated before the click.
    Write("clusters.txt", "ZULU           zulu.example.org         7300\r\n");
    CClustersDialog editor;
    editor.show();
    QApplication::setActiveWindow(&editor);
    QPushButton* add = nullptr;
    // The New button is found by its label, so the click goes through the same path a user would
    // take.
    for (QPushButton* b : editor.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("New")) add = b;
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    QTableWidget* t = editor.Table();
    ASSERT_EQ(t->rowCount(), 2);
    // The keys go to the name cell's editor, not to the button just pressed.
    QWidget* typing = QApplication::focusWidget();
    ASSERT_TRUE(typing);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(typing) && t->isAncestorOf(typing));
    QTest::keyClicks(typing, "NEWNODE");
    QTest::keyClick(typing, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor hands its text over in a queued call
    EXPECT_EQ(t->item(1, 0)->text(), QStringLiteral("NEWNODE"));
}

TEST_F(ClusterFiles, EditorKeepsStartUpCommandsBesideTheListAndRefusesAColonInANames) {
    Write("clusters.txt", "ZULU           zulu.example.org         7300\r\n");
    // startup.txt holds one NAME:command line per command. The GONE line names no cluster in the
    // list.
    Write("startup.txt", "ZULU:sh/dx 30\r\nZULU:set/skimmer\r\nGONE:x\r\n");
    RecordBoxes();
    CClustersDialog editor;
    auto* t = editor.Table();
    // Commands are grouped per row, in file order.
    EXPECT_EQ(editor.RowCommands(0), (QStringList{"sh/dx 30", "set/skimmer"}));
    editor.New();
    t->item(1, 0)->setText("ALPHA");
    t->item(1, 1)->setText("alpha.example.org");
    t->item(1, 2)->setText("23");
    t->setCurrentCell(1, 0);
    // The modal hook stands in for the user. It types into the commands dialog, with spaces around
    // one command and an empty line, and then accepts.
    platform::SetModalHook([](QDialog& d) {
        auto& commands = dynamic_cast<CCommandsDialog&>(d);
        commands.Editor()->setPlainText("  sh/dx 10 \n\naccept/spots on hf\n");
        return int(QDialog::Accepted);
    });
    editor.CommandsButton()->click();
    // Each command is trimmed and the empty line is dropped.
    EXPECT_EQ(editor.RowCommands(1), (QStringList{"sh/dx 10", "accept/spots on hf"}));
    ASSERT_TRUE(editor.Save());
    // Sorting moved the rows; the commands went with them. clusters.txt keeps its format.
    EXPECT_EQ(ReadAll("clusters.txt"),
              QByteArray("ALPHA          alpha.example.org        23\r\n"
                         "ZULU           zulu.example.org         7300\r\n"));
    // After Save, startup.txt keeps commands only for clusters in the list, so GONE has none.
    EXPECT_EQ(startup_commands::For(Path("startup.txt"), "ALPHA"),
              (QStringList{"sh/dx 10", "accept/spots on hf"}));
    EXPECT_EQ(startup_commands::For(Path("startup.txt"), "ZULU"),
              (QStringList{"sh/dx 30", "set/skimmer"}));
    EXPECT_TRUE(startup_commands::For(Path("startup.txt"), "GONE").isEmpty());

    // A colon in a name is refused: Save returns false, one box names the bad name, and
    // clusters.txt keeps its earlier bytes.
    const QByteArray before = ReadAll("clusters.txt");
    t->item(0, 0)->setText("GB7:8000");
    EXPECT_FALSE(editor.Save());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("GB7:8000"));
    EXPECT_EQ(ReadAll("clusters.txt"), before);
}

// The file order is W3LPL, DXC, DXC. The list keeps both DXC entries, and with no LastServer
// stored it shows DXC as its first item, so the list is not in file order.
TEST_F(ClusterFiles, ConnectDialogPicksLastServerAndTheFirstOfTwins) {
    Write("clusters.txt",
          "W3LPL          w3lpl.net                7373\n"
          "DXC            first.example.org        7300\n"
          "DXC            second.example.org       7301\n");
    {
        CConnectDialog dialog;
        EXPECT_EQ(dialog.List()->count(), 3);
        EXPECT_EQ(dialog.List()->currentText(), "DXC");  // no LastServer: the first item
    }
    // LastServer is stored in lower case and still selects W3LPL.
    platform::RegistryKey::Create(platform::kClusterKey)->WriteString("LastServer", "w3lpl");
    {
        CConnectDialog dialog;
        EXPECT_EQ(dialog.List()->currentText(), "W3LPL");  // letter case ignored
        // findText returns the first DXC, and accepting gives the host and port of the first DXC
        // line in the file.
        dialog.List()->setCurrentIndex(dialog.List()->findText("DXC"));
        dialog.accept();
        EXPECT_EQ(dialog.Host(), "first.example.org");
        EXPECT_EQ(dialog.Port(), 7300u);
    }
    // A LastServer that names no entry falls back to index 0.
    platform::RegistryKey::Create(platform::kClusterKey)->WriteString("LastServer", "GONE");
    CConnectDialog dialog;
    EXPECT_EQ(dialog.List()->currentIndex(), 0);
    dialog.Choose("XY");  // two characters cannot be chosen
    EXPECT_TRUE(dialog.Host().isEmpty());
    // After a refused choice the host stays empty and the port is 23.
    EXPECT_EQ(dialog.Port(), 23u);
}

// Append creates pwl.txt with mode 0600 and adds NAME:password lines ending in CR LF.
TEST_F(ClusterFiles, PasswordsMatchTheWholeNameAndTheFileIsPrivate) {
    ASSERT_TRUE(password_list::Append(Path("pwl.txt"), "ODX", "secret1"));
    ASSERT_TRUE(password_list::Append(Path("pwl.txt"), "DX", "secret2"));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(Path("pwl.txt")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadAll("pwl.txt"), QByteArray("ODX:secret1\r\nDX:secret2\r\n"));
    // Lookup matches the whole name: DX finds its own line and not the end of ODX, and O finds
    // nothing.
    EXPECT_EQ(password_list::Lookup(Path("pwl.txt"), "DX"), QString("secret2"));
    EXPECT_EQ(password_list::Lookup(Path("pwl.txt"), "ODX"), QString("secret1"));
    EXPECT_FALSE(password_list::Lookup(Path("pwl.txt"), "O"));
    // Here the # line is skipped, spaces around name and password are trimmed, and a lone CR ends
    // a line, so DX gives "spaced".
    Write("pwl.txt", "#DX:commented\nDX :  spaced  \rX:y");
    EXPECT_EQ(password_list::Lookup(Path("pwl.txt"), "DX"), QString("spaced"));
    // A missing file gives no password rather than an error.
    EXPECT_FALSE(password_list::Lookup(Path("missing.txt"), "DX"));

    // Which cluster a line belongs to: the whole name before a colon, the longest known
    // name when names hold colons, letter case counting.
    Write("pwl.txt", "GB7:8000:secret\r\nGB7:plain\r\ngb7x:lower\r\nGB7X: upper \r\n");
    const QStringList known{"GB7", "GB7:8000", "GB7X", "gb7x"};
    struct Case {
        QString cluster;
        std::optional<QString> password;
    } cases[] = {
        {"GB7:8000", QString("secret")}, {"GB7", QString("plain")}, {"GB7X", QString("upper")},
        {"gb7x", QString("lower")},      {"Gb7X", std::nullopt},    {"GB", std::nullopt},
    };
    // GB7:8000:secret begins with both GB7 and GB7:8000, and the longer name wins, so GB7 alone
    // reads "plain" from its own line. Gb7X matches neither GB7X nor gb7x, and GB is no known
    // name.
    for (const auto& c : cases)
        EXPECT_EQ(password_list::Lookup(Path("pwl.txt"), c.cluster, known), c.password)
            << c.cluster.toStdString();
    // Names lists the known names that have a line, in file order.
    EXPECT_EQ(password_list::Names(Path("pwl.txt"), known),
              (QStringList{"GB7:8000", "GB7", "gb7x", "GB7X"}));

    // Rewriting keeps the other lines and the format; a file others could read is closed.
    ::chmod(QFile::encodeName(Path("pwl.txt")).constData(), 0644);
    // A Lookup alone is enough to bring a 0644 file back to 0600.
    EXPECT_EQ(password_list::Lookup(Path("pwl.txt"), "GB7", known), QString("plain"));
    EXPECT_EQ(Mode("pwl.txt"), 0600u);
    ::chmod(QFile::encodeName(Path("pwl.txt")).constData(), 0640);
    // Store replaces the GB7 line where it stood, and Forget drops the GB7:8000 line. The
    // untouched GB7X line keeps its spaces, and the 0640 mode is put back to 0600.
    ASSERT_TRUE(password_list::Store(Path("pwl.txt"), "GB7", "new", known));
    ASSERT_TRUE(password_list::Forget(Path("pwl.txt"), {"GB7:8000"}, known));
    EXPECT_EQ(ReadAll("pwl.txt"), QByteArray("GB7:new\r\ngb7x:lower\r\nGB7X: upper \r\n"));
    EXPECT_EQ(Mode("pwl.txt"), 0600u);
}

TEST_F(ClusterFiles, OptionsStoreUpperCaseCutCallsignAndAMinimumPeriod) {
    {
        COptionsDialog dialog;
        EXPECT_TRUE(dialog.Authentication()->isChecked());
        EXPECT_EQ(dialog.Period()->text(), "10");
        // Typing q1test shows Q1TEST, so the field upper-cases as the user types.
        QTest::keyClicks(dialog.Callsign(), "q1test");
        EXPECT_EQ(dialog.Callsign()->text(), "Q1TEST");
        dialog.Callsign()->setText("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
        // A 25-character callsign is stored as its first 19 characters, and a period of 3 is
        // raised to 5.
        dialog.Period()->setText("3");
        dialog.KeepAlive()->setChecked(true);
        dialog.accept();
    }
    ClusterSettings s;
    s.Load();
    EXPECT_EQ(s.callsign, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(s.keepAlivePeriod, 5u);
    EXPECT_TRUE(s.keepAlive);
    EXPECT_EQ(s.styles.spotsColor, 0x00FF00u);
    {
        COptionsDialog dialog;  // Cancel stores nothing
        dialog.Callsign()->setText("OTHER");
        dialog.reject();
    }
    s.Load();
    EXPECT_EQ(s.callsign, "ABCDEFGHIJKLMNOPQRS");
}

TEST_F(ClusterFiles, KeepAlivePeriodStaysInItsRangeAndSaysSo) {
    RecordBoxes();
    {
        COptionsDialog dialog;
        dialog.Period()->setText("134217728");  // once a 0 ms timer
        dialog.accept();
        // accept() with a period over 1440 leaves result() at Rejected and shows one box. The
        // value 1440 itself is taken.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);  // not taken: the dialog stays open
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0], "The KeepAlive Period can be at most 1440 minutes.");
        dialog.Period()->setText("1440");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    ClusterSettings s;
    s.Load();
    EXPECT_EQ(s.keepAlivePeriod, 1440u);
    EXPECT_TRUE(s.notices.isEmpty());
    // 1440 minutes times 60000 ms gives 86400000, a full day.
    EXPECT_EQ(s.KeepAliveMs(), 86400000);

    // A value stored by other means is brought into range, and the loader says what it did.
    for (std::uint32_t stored : {71583u, 134217728u, 4294967295u}) {
        // Each stored value is above 1440. Load clamps it to 1440 and leaves one notice quoting
        // the stored number, and a new dialog shows the clamped value.
        platform::RegistryKey::Create(platform::kClusterKey)->WriteDword("KeepAlivePeriod", stored);
        s.Load();
        EXPECT_EQ(s.keepAlivePeriod, 1440u) << stored;
        ASSERT_EQ(s.notices.size(), 1) << stored;
        EXPECT_TRUE(s.notices[0].contains(QString::number(stored))) << stored;
        COptionsDialog dialog;
        EXPECT_EQ(dialog.Period()->text(), "1440");
    }
}

TEST_F(ClusterFiles, KeepAliveAndTheStoredPasswordsSendingAreOnUnlessStoredOff) {
    {
        COptionsDialog dialog;  // nothing stored yet
        EXPECT_TRUE(dialog.KeepAlive()->isChecked());
        EXPECT_TRUE(dialog.SendStoredPassword()->isChecked());
        EXPECT_TRUE(dialog.SendStoredPassword()->isEnabled());
        dialog.StorePasswords()->setChecked(false);  // nothing stored, nothing to send
        EXPECT_FALSE(dialog.SendStoredPassword()->isEnabled());
        dialog.reject();
    }
    // reject() stored nothing, so these are the loaded defaults.
    ClusterSettings s;
    s.Load();
    EXPECT_TRUE(s.keepAlive);
    EXPECT_TRUE(s.sendStoredPassword);

    // What the user stored stays as it is.
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    // A stored 0 overrides the default of on.
    key->WriteDword("KeepAlive", 0);
    key->WriteDword("SendStoredPassword", 0);
    s.Load();
    EXPECT_FALSE(s.keepAlive);
    EXPECT_FALSE(s.sendStoredPassword);
    {
        COptionsDialog dialog;
        EXPECT_FALSE(dialog.KeepAlive()->isChecked());
        EXPECT_FALSE(dialog.SendStoredPassword()->isChecked());
        // Accept writes the checked box back as 1 and keeps KeepAlive at the 0 it loaded.
        dialog.SendStoredPassword()->setChecked(true);
        dialog.accept();
    }
    EXPECT_EQ(key->ReadDword("SendStoredPassword"), 1u);
    EXPECT_EQ(key->ReadDword("KeepAlive"), 0u);
}

// The terminal's line width: 1,000 characters unless stored, 0 for lines as they come, and
// never so narrow that a spot line breaks.
TEST_F(ClusterFiles, TerminalLineWidthHasADefaultAndAFloor) {
    // With nothing stored the width is 1000. Stored values then map as follows: 0 stays 0, 1 to 79
    // become 80, and 80 and above are used as stored, up to 4294967295.
    ClusterSettings s;
    s.Load();
    EXPECT_EQ(s.terminalLineWidth, 1000u);
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 0}, {1, 80}, {79, 80}, {80, 80}, {132, 132}, {65536, 65536}, {4294967295u, 4294967295u},
    };
    for (const auto& [stored, used] : cases) {
        platform::RegistryKey::Create(platform::kClusterKey)
            ->WriteDword("TerminalLineWidth", stored);
        s.Load();
        EXPECT_EQ(s.terminalLineWidth, used) << stored;
    }
}

TEST_F(ClusterFiles, OptionsKeepTheReconnectionAndForgetAStoredPassword) {
    Write("clusters.txt", "GB7MBC         gb7mbc.example.org       8000\r\n");
    Write("pwl.txt", "# mine\r\nGB7MBC:one\r\nVE7CC:two\r\n");
    {
        COptionsDialog dialog;
        EXPECT_TRUE(dialog.Reconnect()->isChecked());
        EXPECT_TRUE(dialog.EchoCommands()->isChecked());
        // The list shows the two password lines but not the # comment.
        ASSERT_EQ(dialog.StoredPasswords()->count(), 2);
        dialog.StoredPasswords()->setCurrentIndex(0);
        // ForgetPassword changes pwl.txt only when the dialog is accepted, so the reject below
        // leaves the file as it was.
        dialog.ForgetPassword();
        dialog.Reconnect()->setChecked(false);
        dialog.Fallbacks()->setText("VE7CC ,, W3LPL");
        dialog.reject();  // Cancel forgets nothing
    }
    EXPECT_EQ(ReadAll("pwl.txt"), QByteArray("# mine\r\nGB7MBC:one\r\nVE7CC:two\r\n"));
    {
        COptionsDialog dialog;
        dialog.StoredPasswords()->setCurrentIndex(dialog.StoredPasswords()->findText("GB7MBC"));
        dialog.ForgetPassword();
        EXPECT_EQ(dialog.StoredPasswords()->count(), 1);
        dialog.Reconnect()->setChecked(false);
        dialog.EchoCommands()->setChecked(false);
        dialog.Fallbacks()->setText("VE7CC ,, W3LPL");
        dialog.accept();
    }
    // After accept only the forgotten line is gone; the comment and VE7CC stay.
    EXPECT_EQ(ReadAll("pwl.txt"), QByteArray("# mine\r\nVE7CC:two\r\n"));
    ClusterSettings s;
    s.Load();
    EXPECT_FALSE(s.reconnect);
    EXPECT_FALSE(s.echoCommands);
    // The fallbacks are split at commas and trimmed, and the empty entry between the two commas is
    // dropped.
    EXPECT_EQ(s.fallbackClusters, (QStringList{"VE7CC", "W3LPL"}));
}

TEST_F(ClusterFiles, SpecialFilesInPlaceOfTheListsNeitherHangNorPassForSaved) {
    RecordBoxes();
    // A FIFO named pwl.txt: nothing waits for a writer or a reader, nothing is offered.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pwl.txt")).constData(), 0600), 0);
    // Opening a FIFO without O_NONBLOCK waits for the other end. These calls return at once, with
    // no password and a failed append.
    EXPECT_FALSE(password_list::Lookup(Path("pwl.txt"), "DX"));
    EXPECT_FALSE(password_list::Append(Path("pwl.txt"), "DX", "secret"));

    // clusters.txt replaced by a FIFO: the editor's Save says that it failed.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("clusters.txt")).constData(), 0600), 0);
    // The box list is emptied so that only the boxes from the editor and the readers count from
    // here on.
    boxes.clear();
    CClustersDialog editor;
    editor.New();
    editor.Table()->item(0, 0)->setText("NEW");
    editor.Table()->item(0, 1)->setText("host");
    editor.Table()->item(0, 2)->setText("23");
    editor.Save();
    // The last box begins with the failure sentence that names the path.
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(
        boxes.last().startsWith("The file " + Path("clusters.txt") + " could not be saved."))
        << boxes.last().toStdString();
    // The readers' warnings come once the current call is over (here, before the next test
    // could see them): the FIFO in place of pwl.txt is named once.
    QCoreApplication::processEvents();
    // Only one box names pwl.txt as not a regular file.
    EXPECT_EQ(boxes.filter(Path("pwl.txt") + " is not a regular file.").size(), 1)
        << boxes.join(" | ").toStdString();
}
