#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include "cluster/CClustersDialog.h"
#include "cluster/CConnectDialog.h"
#include "cluster/COptionsDialog.h"
#include "cluster/ClusterList.h"
#include "cluster/ClusterSettings.h"
#include "cluster/PasswordList.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/TempHome.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

class ClusterFiles : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        QDir().mkpath(folder.path() + "/url");
        platform::SetProgramFolder(folder.path());
    }
    QString Path(const char* name) { return folder.path() + "/url/" + name; }
    void Write(const char* name, const QByteArray& bytes) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadAll(const char* name) {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir folder;
};

}  // namespace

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
        ASSERT_EQ(e.has_value(), c.entry) << c.line.toStdString();
        if (!e) continue;
        EXPECT_EQ(e->name, c.name);
        EXPECT_EQ(e->host, c.host);
        EXPECT_EQ(e->port, c.port);
    }
}

TEST_F(ClusterFiles, EditorSavesSortedCutRowsAndOnlyIntoAnExistingFile) {
    CClustersDialog absent;
    absent.New();
    absent.Table()->item(0, 0)->setText("NEW");
    absent.Table()->item(0, 1)->setText("host");
    absent.Table()->item(0, 2)->setText("23");
    absent.Save();
    EXPECT_FALSE(QFile::exists(Path("clusters.txt")));

    Write("clusters.txt", "# comment\nZULU           zulu.example.org         7300\n");
    CClustersDialog editor;
    ASSERT_EQ(editor.Table()->rowCount(), 1);
    editor.New();
    auto* t = editor.Table();
    t->item(1, 0)->setText("ALPHA-CLUSTER-LONGNAME");  // 22 characters: cut to 15
    t->item(1, 1)->setText("alpha.example.org");
    t->item(1, 2)->setText("1234567");
    editor.New();
    t->item(2, 0)->setText("NOHOST");
    t->item(2, 2)->setText("23");
    editor.Save();
    EXPECT_EQ(ReadAll("clusters.txt"),
              QByteArray("ALPHA-CLUSTER-Lalpha.example.org        12345\r\n"
                         "ZULU           zulu.example.org         7300\r\n"));
    EXPECT_EQ(t->rowCount(), 3);  // the incomplete row stays in the table
}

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
    platform::RegistryKey::Create(platform::kClusterKey)->WriteString("LastServer", "w3lpl");
    {
        CConnectDialog dialog;
        EXPECT_EQ(dialog.List()->currentText(), "W3LPL");  // letter case ignored
        dialog.List()->setCurrentIndex(dialog.List()->findText("DXC"));
        dialog.accept();
        EXPECT_EQ(dialog.Host(), "first.example.org");
        EXPECT_EQ(dialog.Port(), 7300u);
    }
    platform::RegistryKey::Create(platform::kClusterKey)->WriteString("LastServer", "GONE");
    CConnectDialog dialog;
    EXPECT_EQ(dialog.List()->currentIndex(), 0);
    dialog.Choose("XY");  // two characters cannot be chosen
    EXPECT_TRUE(dialog.Host().isEmpty());
    EXPECT_EQ(dialog.Port(), 23u);
}

TEST_F(ClusterFiles, PasswordsMatchTheWholeNameAndTheFileIsPrivate) {
    ASSERT_TRUE(password_list::Append(Path("pwl.txt"), "ODX", "secret1"));
    ASSERT_TRUE(password_list::Append(Path("pwl.txt"), "DX", "secret2"));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(Path("pwl.txt")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadAll("pwl.txt"), QByteArray("ODX:secret1\r\nDX:secret2\r\n"));
    EXPECT_EQ(password_list::Lookup(Path("pwl.txt"), "DX"), QString("secret2"));
    EXPECT_EQ(password_list::Lookup(Path("pwl.txt"), "ODX"), QString("secret1"));
    EXPECT_FALSE(password_list::Lookup(Path("pwl.txt"), "O"));
    Write("pwl.txt", "#DX:commented\nDX :  spaced  \rX:y");
    EXPECT_EQ(password_list::Lookup(Path("pwl.txt"), "DX"), QString("spaced"));
    EXPECT_FALSE(password_list::Lookup(Path("missing.txt"), "DX"));
}

TEST_F(ClusterFiles, OptionsStoreUpperCaseCutCallsignAndAMinimumPeriod) {
    {
        COptionsDialog dialog;
        EXPECT_TRUE(dialog.Authentication()->isChecked());
        EXPECT_EQ(dialog.Period()->text(), "10");
        QTest::keyClicks(dialog.Callsign(), "q1test");
        EXPECT_EQ(dialog.Callsign()->text(), "Q1TEST");
        dialog.Callsign()->setText("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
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
