// The Cluster page's terminal, log files and replay with the real terminal library.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cluster/CPageTelnet.h"
#include "dialogs/CWFileDialog.h"
#include "termview/TessaryApi.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/Pump.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

const std::string kSpot =
    "DX de Q5AAA:     14025.0  Q1XYZ        CW                             1200Z";

class ClusterLog : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        QDir().mkpath(folder.path() + "/url");
        QFile::link(qEnvironmentVariable("ORVALE_BIN_DIR") + "/libTessary.so",
                    folder.path() + "/libTessary.so");
        SetProgramFolder(folder.path());
        SetMessageBoxHook([this](const MessageBoxCall& c) {
            boxes << c.text;
            return BoxAnswer::Ok;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(nullptr);
        dialogs::CWFileDialog::SetModalHook(nullptr);
    }
    // The next file chooser answers with this path.
    void Choose(const QString& path) {
        dialogs::CWFileDialog::SetModalHook([path](dialogs::CWFileDialog& d) {
            d.SetName(path);
            d.PressOk();
        });
    }
    std::unique_ptr<CPageTelnet> NewPage() {
        auto page = std::make_unique<CPageTelnet>();
        page->EnsureCreated();
        return page;
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    QStringList boxes;
};

}  // namespace

TEST_F(ClusterLog, SavedLogReplaysToTheSameTextAndSpots) {
    auto page = NewPage();
    ASSERT_TRUE(page->Terminal().IsLoaded());
    page->ProcessText(kSpot + "\r\nTo ALL de K1ABC: QRV\r\nWWV de W0AAA: SFI=150\r\n");
    const QString path = folder.path() + "/saved.txt";
    Choose(path);
    page->SaveFile(log_file::Kind::Log);
    const QByteArray saved = Read(path);
    ASSERT_TRUE(saved.startsWith(QByteArray::fromStdString(page->Terminal().Text())));
    ASSERT_TRUE(saved.contains("\r\nLog saved: "));

    auto replayed = NewPage();
    replayed->ReplayLater(path);
    ASSERT_TRUE(PumpUntil([&] { return !replayed->ReplayTimer().isActive(); }, 5000));
    EXPECT_EQ(QByteArray::fromStdString(replayed->Terminal().Text()), saved);
    EXPECT_EQ(replayed->Stream().Spots().size(), 1u);
    EXPECT_EQ(replayed->Stream().Announcements().size(), 1u);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ClusterLog, NothingToSaveAndClearTextKeepsTheSpots) {
    auto page = NewPage();
    Choose(folder.path() + "/never.txt");
    page->SaveFile(log_file::Kind::Spots);
    EXPECT_EQ(boxes, QStringList{"Sorry, nothing to save..."});
    page->ProcessText(kSpot + "\r\nTo ALL de K1ABC: QRV\r\n");
    page->TriggerCommand(CPageTelnet::ID_CLEAR_TEXT);
    EXPECT_EQ(page->Terminal().TextLength(), 0);
    page->SaveFile(log_file::Kind::Announcements);
    EXPECT_EQ(boxes.size(), 2);
    page->SaveFile(log_file::Kind::Spots);
    EXPECT_TRUE(Read(folder.path() + "/never.txt").startsWith(QByteArray::fromStdString(kSpot)));
}

TEST_F(ClusterLog, ASaveThatCannotBeWrittenSaysWhere) {
    auto page = NewPage();
    page->ProcessText(kSpot + "\r\n");
    const QString blocked = folder.path() + "/no-such-folder/spots.txt";
    Choose(blocked);
    page->SaveFile(log_file::Kind::Spots);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(blocked)) << boxes[0].toStdString();
    EXPECT_FALSE(QFile::exists(blocked));
}

TEST_F(ClusterLog, WithoutTheLibraryThePageSaysSoOnceAndWorksOn) {
    QFile::remove(folder.path() + "/libTessary.so");
    SetProgramFolder(folder.path() + "/url");  // neither here nor beside the test program
    auto page = NewPage();
    EXPECT_EQ(boxes, QStringList{"The Tessary.dll could not be loaded.\nReinstalling the "
                                 "application may fix this problem."});
    EXPECT_FALSE(page->Terminal().IsLoaded());
    page->ProcessText(kSpot + "\r\n");
    EXPECT_EQ(page->Stream().Spots().size(), 1u);
    page->TriggerCommand(CPageTelnet::ID_WORD_WRAP);
    page->TriggerCommand(CPageTelnet::ID_CLEAR_TEXT);
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(ClusterLog, FilteredSpotsReachNeitherTerminalNorList) {
    // 20 m switched off in the band filter; 40 m stays on.
    platform::RegistryKey::Create(platform::kFilterKey)->WriteDword("20m", 0);
    auto page = NewPage();
    page->ProcessText(kSpot + "\r\nDX de Q5AAA:      7025.0  Q1ABC        CW\r\n");
    ASSERT_EQ(page->Stream().Spots().size(), 1u);
    EXPECT_EQ(page->Stream().Spots()[0].dxCall(), "Q1ABC");
    EXPECT_EQ(page->Terminal().Text().find("Q1XYZ"), std::string::npos);
}

TEST_F(ClusterLog, AutoScrollStaysInStepWithItsMenuAfterASettingsReload) {
    auto page = NewPage();
    ASSERT_TRUE(page->Terminal().IsLoaded());
    QAction* autoScroll = page->Command(CPageTelnet::ID_AUTO_SCROLL);
    for (bool on : {false, true}) {
        page->TriggerCommand(CPageTelnet::ID_AUTO_SCROLL);
        page->LoadClusterSettings();  // as after the colours or font dialog
        EXPECT_EQ(autoScroll->isChecked(), on);
        EXPECT_EQ(page->Terminal().AutoScroll(), on);
    }
    // Said on, it follows: the caret goes to the end after an append.
    page->Terminal().Send(tessary::SCI_GOTOPOS, 0);
    std::string many;
    for (int i = 0; i < 100; ++i) many += kSpot + "\r\n";
    page->ProcessText(many);
    page->Terminal().RestartScrollTimer(1);
    ASSERT_TRUE(PumpUntil([&] { return !page->Terminal().ScrollTimerActive(); }));
    EXPECT_EQ(page->Terminal().CurrentPos(), page->Terminal().TextLength());
}
