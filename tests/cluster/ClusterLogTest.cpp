// The Cluster page's terminal, log files and replay with the real terminal library.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>

#include "cluster/CPageTelnet.h"
#include "dialogs/CWFileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/ClusterPageOnItsOwn.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "termview/TessaryApi.h"

using namespace platform;

namespace {

// A 20 m spot line whose fixed columns the tests edit: the frequency starts at column 17 and the
// DX callsign at column 26.
const std::string kSpot =
    "DX de Q5AAA:     14025.0  Q1XYZ        CW                             1200Z";

class ClusterLog : public testing::Test {
protected:
    // libTessary.so is linked into the program folder from ORVALE_BIN_DIR so the page finds the
    // terminal library there. One test removes the link to see the page without it.
    void SetUp() override {
        TempHome::ResetSettings();
        QDir().mkpath(folder.path() + "/url");
        QFile::link(qEnvironmentVariable("ORVALE_BIN_DIR") + "/libTessary.so",
                    folder.path() + "/libTessary.so");
        SetProgramFolder(folder.path());
        // Boxes are recorded and answered Ok, so save results and load failures can be checked as
        // text.
        SetMessageBoxHook([this](const MessageBoxCall& c) {
            boxes << c.text;
            return BoxAnswer::Ok;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(nullptr);
        // The file chooser hook stays set until here, so every save in a test goes to the path
        // last given to Choose.
        dialogs::CWFileDialog::SetModalHook(nullptr);
    }
    // The next file chooser answers with this path.
    void Choose(const QString& path) {
        // SetName then PressOk acts as a user typing the path and confirming it.
        dialogs::CWFileDialog::SetModalHook([path](dialogs::CWFileDialog& d) {
            d.SetName(path);
            d.PressOk();
        });
    }
    // Each page is created at once, with its terminal loaded if the library was found.
    std::unique_ptr<ClusterPageOnItsOwn> NewPage() {
        auto page = std::make_unique<ClusterPageOnItsOwn>();
        (*page)->EnsureCreated();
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
    ASSERT_TRUE((*page)->Terminal().IsLoaded());
    page->Feed().ProcessText(kSpot + "\r\nTo ALL de K1ABC: QRV\r\nWWV de W0AAA: SFI=150\r\n");
    const QString path = folder.path() + "/saved.txt";
    Choose(path);
    (*page)->SaveFile(log_file::Kind::Log);
    const QByteArray saved = Read(path);
    // The saved file is the terminal text followed by a "Log saved" line.
    ASSERT_TRUE(saved.startsWith(QByteArray::fromStdString((*page)->Terminal().Text())));
    ASSERT_TRUE(saved.contains("\r\nLog saved: "));

    auto replayed = NewPage();
    (*replayed)->ReplayLater(path);
    // ReplayLater feeds the file through a timer, and the test pumps events until that timer
    // stops, with 5000 as the limit.
    ASSERT_TRUE(PumpUntil([&] { return !(*replayed)->ReplayTimer().isActive(); }, 5000));
    // The replayed terminal equals the saved bytes, the "Log saved" line included. Of the three
    // fed lines, only the DX line is a spot and only the To ALL line is an announcement.
    EXPECT_EQ(QByteArray::fromStdString((*replayed)->Terminal().Text()), saved);
    EXPECT_EQ(replayed->Feed().Stream().Spots().size(), 1u);
    EXPECT_EQ(replayed->Feed().Stream().Announcements().size(), 1u);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
}

TEST_F(ClusterLog, NothingToSaveAndClearTextKeepsTheSpots) {
    auto page = NewPage();
    Choose(folder.path() + "/never.txt");
    (*page)->SaveFile(log_file::Kind::Spots);
    // With no spots, the save is refused with this box.
    EXPECT_EQ(boxes, QStringList{"Sorry, nothing to save..."});
    page->Feed().ProcessText(kSpot + "\r\nTo ALL de K1ABC: QRV\r\n");
    (*page)->TriggerCommand(CPageTelnet::ID_CLEAR_TEXT);
    // ClearText empties the terminal only. The spot list keeps its entry, as the final save shows.
    EXPECT_EQ((*page)->Terminal().TextLength(), 0);
    (*page)->SaveFile(log_file::Kind::Announcements);
    // The announcement save adds exactly one more box.
    EXPECT_EQ(boxes.size(), 2);
    (*page)->SaveFile(log_file::Kind::Spots);
    // never.txt, still the chosen path, now begins with the spot line.
    EXPECT_TRUE(Read(folder.path() + "/never.txt").startsWith(QByteArray::fromStdString(kSpot)));
}

TEST_F(ClusterLog, ASaveThatCannotBeWrittenSaysWhere) {
    auto page = NewPage();
    page->Feed().ProcessText(kSpot + "\r\n");
    // The folder does not exist, so the file cannot be created.
    const QString blocked = folder.path() + "/no-such-folder/spots.txt";
    Choose(blocked);
    (*page)->SaveFile(log_file::Kind::Spots);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(blocked)) << boxes[0].toStdString();
    // No partial file is left behind.
    EXPECT_FALSE(QFile::exists(blocked));
}

TEST_F(ClusterLog, WithoutTheLibraryThePageSaysSoOnceAndWorksOn) {
    // With the link gone and the program folder moved to url, the library is found in neither
    // place.
    QFile::remove(folder.path() + "/libTessary.so");
    SetProgramFolder(folder.path() + "/url");  // neither here nor beside the test program
    auto page = NewPage();
    // The failure is reported in one box. Spots still parse, and the word-wrap and clear commands
    // add no further box.
    EXPECT_EQ(boxes, QStringList{"The Tessary.dll could not be loaded.\nReinstalling the "
                                 "application may fix this problem."});
    EXPECT_FALSE((*page)->Terminal().IsLoaded());
    page->Feed().ProcessText(kSpot + "\r\n");
    EXPECT_EQ(page->Feed().Stream().Spots().size(), 1u);
    (*page)->TriggerCommand(CPageTelnet::ID_WORD_WRAP);
    (*page)->TriggerCommand(CPageTelnet::ID_CLEAR_TEXT);
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(ClusterLog, FilteredSpotsReachNeitherTerminalNorList) {
    // 20 m switched off in the band filter; 40 m stays on.
    platform::RegistryKey::Create(platform::kFilterKey)->WriteDword("20m", 0);
    auto page = NewPage();
    // 14025.0 lies in 20 m and is dropped; the 7025.0 spot in 40 m is kept.
    page->Feed().ProcessText(kSpot + "\r\nDX de Q5AAA:      7025.0  Q1ABC        CW\r\n");
    ASSERT_EQ(page->Feed().Stream().Spots().size(), 1u);
    EXPECT_EQ(page->Feed().Stream().Spots()[0].dxCall(), "Q1ABC");
    // The refused spot is kept out of the terminal as well as the list.
    EXPECT_EQ((*page)->Terminal().Text().find("Q1XYZ"), std::string::npos);
}

TEST_F(ClusterLog, AutoScrollStaysInStepWithItsMenuAfterASettingsReload) {
    auto page = NewPage();
    ASSERT_TRUE((*page)->Terminal().IsLoaded());
    QAction* autoScroll = (*page)->Command(CPageTelnet::ID_AUTO_SCROLL);
    // The first trigger turns auto-scroll off and the second turns it on. After each, reloading
    // settings must leave the menu check and the terminal's flag in agreement.
    for (bool on : {false, true}) {
        (*page)->TriggerCommand(CPageTelnet::ID_AUTO_SCROLL);
        (*page)->LoadClusterSettings();  // as after the colours or font dialog
        EXPECT_EQ(autoScroll->isChecked(), on);
        EXPECT_EQ((*page)->Terminal().AutoScroll(), on);
    }
    // Said on, it follows: the caret goes to the end after an append.
    (*page)->Terminal().Send(tessary::SCI_GOTOPOS, 0);
    // The caret was put at position 0. After 100 appended spots and a restart of the scroll timer
    // with 1, the caret is expected at the end of the text.
    std::string many;
    for (int i = 0; i < 100; ++i) many += kSpot + "\r\n";
    page->Feed().ProcessText(many);
    (*page)->Terminal().RestartScrollTimer(1);
    ASSERT_TRUE(PumpUntil([&] { return !(*page)->Terminal().ScrollTimerActive(); }));
    EXPECT_EQ((*page)->Terminal().CurrentPos(), (*page)->Terminal().TextLength());
}

// A log past the limits, with refused spots among the last ones kept and lines of every
// ending, replays to the same terminal text, spots, announcements and traffic count as all of
// it fed through the page, though most of it is passed over.
TEST_F(ClusterLog, ALogPastTheLimitsReplaysToWhatTheWholeLogGives) {
    {
        // The limits are far below the log's 6000 lines, so most of the log falls outside what the
        // terminal and the spot list keep.
        auto key = RegistryKey::Create(kClusterKey);
        key->WriteDword("TerminalLines", 300);
        key->WriteDword("SpotRows", 200);
    }
    platform::RegistryKey::Create(platform::kFilterKey)->WriteDword("40m", 0);
    std::string log;
    const char* ends[] = {"\r\n", "\n", "\r", "\a\a"};
    for (int i = 0; i < 6000; ++i) {
        std::string line = kSpot;
        char call[16];
        // Calls run Q0A0000, Q1A0001 and so on. Seven characters replace the callsign at column
        // 26, and the seven-character frequency at column 17 is swapped for " 7025.0" on refused
        // lines.
        std::snprintf(call, sizeof call, "Q%dA%04d", i % 10, i);
        line.replace(26, std::strlen(call), call);
        if (i % 3 == 0 || (i > 5600 && i < 5800)) line.replace(17, 7, " 7025.0");  // refused
        // Fewer announcements than the list keeps: all of them stay.
        if (i > 5000 && i % 10 == 7) line = std::string("To ALL de Q1AB: meeting at ") + call;
        if (i % 40 == 3) line = "WWV de W0AAA <18>:   SFI=150, A=5, K=1, No Storms";
        log += line + ends[i % 4];
    }
    const QString path = folder.path() + "/long.txt";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(log.data(), static_cast<qint64>(log.size()));
    }

    auto whole = NewPage();
    ASSERT_TRUE((*whole)->Terminal().IsLoaded());
    // The reference page is fed the whole file, piece by piece.
    ASSERT_TRUE(log_file::Replay(path, [&](std::string_view piece) {
        whole->Feed().ProcessText(piece, true);
        return true;
    }));
    auto replayed = NewPage();
    // ReplayStart, given a reader and the same 300 as the line limit, returns a start offset past
    // half of the log's bytes.
    const std::uint64_t start =
        replayed->Feed()
            .Stream()
            .ReplayStart(
                [&](std::uint64_t from, const std::function<bool(std::string_view)>& feed) {
                    return log_file::Replay(path, feed, from);
                },
                300)
            .start;
    EXPECT_GT(start, log.size() / 2);
    (*replayed)->ReplayLater(path);
    ASSERT_TRUE(PumpUntil([&] { return !(*replayed)->ReplayTimer().isActive(); }, 5000));

    // Spots are compared by their line text.
    auto lines = [](const SpotList& spots) {
        std::vector<std::string> v;
        for (const DxSpot& s : spots) v.emplace_back(s.line);
        return v;
    };
    // The spot list, announcements and traffic count match the full feed, and the list holds
    // exactly the 200-row limit.
    EXPECT_EQ(lines(replayed->Feed().Stream().Spots()), lines(whole->Feed().Stream().Spots()));
    EXPECT_EQ(replayed->Feed().Stream().Spots().size(), 200u);
    EXPECT_EQ(replayed->Feed().Stream().Announcements(), whole->Feed().Stream().Announcements());
    EXPECT_EQ(replayed->Feed().Stream().TrafficCount(), whole->Feed().Stream().TrafficCount());
    // Both terminals at rest hold the newest 300 lines.
    (*whole)->Terminal().SetLineLimit(300);
    ASSERT_TRUE(PumpUntil([&] { return !(*replayed)->Terminal().ScrollTimerActive(); }, 5000));
    EXPECT_EQ((*replayed)->Terminal().TextLines(), 300);
    EXPECT_EQ((*replayed)->Terminal().Text(), (*whole)->Terminal().Text());
    EXPECT_TRUE(boxes.isEmpty());
}
