// The Cluster page against a hostile or broken node: what it sends, how it ends, and hosts
// that never answer. The page must stay alive and responsive and keep showing what follows.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <random>

#include "cluster/CPageTelnet.h"
#include "cluster/ClusterSocket.h"
#include "cluster/TerminalView.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/SoundOutput.h"
#include "support/ClusterPageOnItsOwn.h"
#include "support/FakeCluster.h"
#include "support/Pump.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

std::string Spot(const std::string& dxCall, int n) {
    std::string line = "DX de Q5AAA:     14025.0  " + dxCall;
    line.resize(70, ' ');
    return line + std::to_string(1000 + n) + "Z";
}

class ClusterFaults : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        QDir().mkpath(folder.path() + "/url");
        SetProgramFolder(folder.path());
        RegistryKey::Create(kClusterKey)->WriteString("Callsign", "Q1TEST");
        SetMessageBoxHook([this](const MessageBoxCall& c) {
            boxes << c.text;
            return BoxAnswer::Yes;
        });
        SetModalHook([](QDialog&) { return int(QDialog::Rejected); });
    }
    void TearDown() override {
        page.reset();
        SetMessageBoxHook(nullptr);
        SetModalHook(nullptr);
    }
    void List(const QString& name, const QString& host, unsigned port) {
        QFile f(folder.path() + "/url/clusters.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("%1%2%3\n")
                    .arg(name.leftJustified(15), host.leftJustified(25))
                    .arg(port)
                    .toLatin1());
    }
    void Open() {
        page = std::make_unique<ClusterPageOnItsOwn>();
        (*page)->EnsureCreated();
        page->OnTerminalText([this](std::string_view t) { terminal += t; });
    }
    void ConnectTo(FakeCluster& node) {
        List("FAKE", "127.0.0.1", node.Port());
        (*page)->ConnectTo("FAKE");
        ASSERT_TRUE(node.WaitForClient());
        ASSERT_TRUE(PumpUntil([&] { return (*page)->IsConnected(); }));
    }
    bool Shows(const std::string& what, int ms = 10000) {
        return PumpUntil([&] { return terminal.find(what) != std::string::npos; }, ms);
    }

    QTemporaryDir folder;
    std::unique_ptr<ClusterPageOnItsOwn> page;
    std::string terminal;
    QStringList boxes;
};

}  // namespace

TEST_F(ClusterFaults, HostileTextIsShownAsTextAndWhatFollowsStillArrives) {
    std::mt19937 random(12);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string high;
    for (int c = 0x80; c <= 0xFF; ++c) high.push_back(static_cast<char>(c));

    struct Case {
        const char* name;
        std::string text;
        std::string shown;  // expected in the terminal afterwards ("" = only survive)
    } cases[] = {
        {"random bytes", noise, ""},
        // The C1 control characters (0x80-0x9F) go; the letters stay.
        {"bytes 0x80-0xFF", high + "\r\n", high.substr(0x20) + "\r\n"},
        // Escape sequences go whole: they would only show as "[31m".
        {"ANSI escapes", "\x1b[2J\x1b[31mred\x1b[0m \x1b]0;title\x07\r\n", "\r\nred\r\n"},
        {"a million BELs", std::string(1000000, '\a'), ""},
        {"malformed spot lines",
         "DX de\r\nDX de \r\nDX de Q5AAA:\r\nDX de Q5AAA:     abcde  \r\nDX de " +
             std::string(3000, 'X') + "\r\nDX de Q5AAA:  -99999999999999999999  Q1XYZ\r\n",
         ""},
        {"CR-only line ends", "first\rsecond\rthird\r", "first\r\nsecond\r\nthird\r\n"},
    };

    Open();
    FakeCluster node;
    ConnectTo(node);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string marker = "END OF CASE " + std::to_string(i);
        ASSERT_TRUE(node.Send(c.text + "\r\n" + marker + "\r\n")) << c.name;
        EXPECT_TRUE(Shows(marker + "\r\n")) << c.name;
        if (!c.shown.empty()) {
            EXPECT_NE(terminal.find(c.shown), std::string::npos) << c.name;
        }
        EXPECT_TRUE((*page)->IsConnected()) << c.name;
    }
    // A spot after all that is still a spot.
    ASSERT_TRUE(node.Send(Spot("Q1XYZ", 1) + "\r\n"));
    EXPECT_TRUE(PumpUntil([&] {
        return !page->Feed().Stream().Spots().empty() &&
               page->Feed().Stream().Spots().back().dxCall() == "Q1XYZ";
    }));
}

// Rows of a spot listing whose time, frequency or call cannot be true are shown as they came,
// not listed, and the terminal says how many (so that the table is not taken for complete).
TEST_F(ClusterFaults, ListedSpotsThatCannotBeTrueAreShownAndCounted) {
    Open();
    FakeCluster node;
    ConnectTo(node);
    const std::string rows =
        "  14025.0 Q2TIM        13-Dec-2026 9999Z cw                   <Q1ZZ>\r\n"
        "      0.0 Q2ZER        13-Dec-2026 1353Z cw                   <Q1ZZ>\r\n"
        "  14027.0 Q2GOOD       13-Dec-2026 1355Z cw                   <Q1ZZ>\r\n";
    ASSERT_TRUE(node.Send(rows));
    EXPECT_TRUE(Shows(rows + "*** 2 spot lines could not be read: not listed ***\r\n"));
    ASSERT_EQ(page->Feed().Stream().Spots().size(), 1u);
    EXPECT_EQ(page->Feed().Stream().Spots()[0].dxCall(), "Q2GOOD");
}

TEST_F(ClusterFaults, BrokenConnectionsEndCleanlyAndThePageConnectsAgain) {
    unsigned deadPort;
    {
        LoopbackServer gone;  // a port that nobody listens on once this goes
        deadPort = gone.Port();
    }
    enum Fault { Refused, Unresolvable, ResetMidLine, Stalled };
    struct Case {
        const char* name;
        Fault fault;
    } cases[] = {
        {"refused", Refused},
        {"unresolvable", Unresolvable},
        {"reset mid-line", ResetMidLine},
        {"stalled server", Stalled},
    };

    Open();
    for (const Case& c : cases) {
        const std::size_t before = terminal.size();
        FakeCluster node;
        if (c.fault == Refused || c.fault == Unresolvable) {
            List("BAD", c.fault == Refused ? "127.0.0.1" : "no-such-host.invalid", deadPort);
            (*page)->ConnectTo("BAD");
            EXPECT_TRUE(PumpUntil(
                [&] { return terminal.find(" failed", before) != std::string::npos; }, 15000))
                << c.name;
            EXPECT_FALSE((*page)->IsConnected()) << c.name;
        } else {
            ConnectTo(node);
            ASSERT_TRUE(node.Send("Welcome\r\nDX de Q5AAA:     14025.0  Q1X"));
            EXPECT_TRUE(Shows("Welcome\r\n")) << c.name;
            if (c.fault == ResetMidLine) {
                node.Reset();
                EXPECT_TRUE(PumpUntil([&] { return !(*page)->IsConnected(); })) << c.name;
            } else {
                // A node that goes silent: the page stays responsive (what is queued behind
                // the silence runs) and the user can leave.
                bool turned = false;
                QTimer::singleShot(0, [&] { turned = true; });
                EXPECT_TRUE(PumpUntil([&] { return turned; })) << c.name;
                (*page)->Disconnect();
                (*page)->Disconnect();
                EXPECT_FALSE((*page)->IsConnected()) << c.name;
            }
        }
        EXPECT_EQ(page->Feed().Session().Socket()->State(), ClusterSocket::kClosed) << c.name;
    }
    // After all of it a healthy node is served as usual.
    FakeCluster node;
    ConnectTo(node);
    node.Send("login: ");
    EXPECT_TRUE(PumpUntil([&] { return node.Received().find("Q1TEST\n") != std::string::npos; }));
}

// A custom alert plays in the background: a block of watched spots must not freeze the page
// for the length of a sound per spot, and the sounds of the block are not queued up. (How
// long the window goes without turning meanwhile is measured by bench_flood.)
TEST_F(ClusterFaults, ABurstOfWatchedSpotsNeverStallsThePage) {
    ASSERT_TRUE(SoundAvailable()) << "no audio driver (the tests use SDL's dummy driver)";
    auto alerts = RegistryKey::Create(kAlertsKey);
    alerts->WriteDword("EnableSound", 1);
    alerts->WriteString("Content", "q1xyz");  // typed in lower case
    Open();
    // The moment the last spot of a burst reaches the terminal, the sound its first spot
    // started is still being heard: the block was shown without waiting for any sound.
    std::string lastOfBurst;
    std::vector<bool> playingWhenShown;
    page->OnTerminalText([&](std::string_view text) {
        terminal += text;
        if (!lastOfBurst.empty() && text.find(lastOfBurst) != std::string_view::npos)
            playingWhenShown.push_back(SoundPlaying(LastSoundStarted()));
    });
    FakeCluster node;
    ConnectTo(node);
    std::vector<SoundTicket> started;
    for (int burst = 0; burst < 3; ++burst) {
        // Each burst begins in silence, so that its first spot may sound.
        ASSERT_TRUE(PumpUntil([] { return !SoundPlaying(); }, 10000));
        const SoundTicket before = LastSoundStarted();
        std::string block;
        for (int i = 0; i < 10; ++i) block += Spot("Q1XYZ", burst * 10 + i) + "\r\n";
        lastOfBurst = Spot("Q1XYZ", burst * 10 + 9);
        ASSERT_TRUE(node.Send(block));
        ASSERT_TRUE(
            PumpUntil([&] { return page->Feed().Stream().Spots().size() == 10u * (burst + 1); }));
        // One sound for the block, not ten in a row.
        started.push_back(LastSoundStarted() - before);
    }
    EXPECT_EQ(started, (std::vector<SoundTicket>{1, 1, 1}));
    EXPECT_EQ(playingWhenShown, (std::vector<bool>{true, true, true}));
}

// A node that sends text without line ends, or lines far longer than a cluster's: the
// terminal shows every character of it on lines no longer than the width, and the terminal
// and the lists stay within their bounds in bytes.
TEST_F(ClusterFaults, EndlessAndOverlongLinesStayWithinTheBounds) {
    {
        auto key = RegistryKey::Create(kClusterKey);
        key->WriteDword("TerminalLines", 100);
        key->WriteDword("SpotRows", 100);
    }
    ASSERT_TRUE(QFile::link(qEnvironmentVariable("ORVALE_BIN_DIR") + "/libTessary.so",
                            folder.path() + "/libTessary.so"));
    Open();
    TerminalView& view = (*page)->Terminal();
    ASSERT_TRUE(view.IsLoaded());
    EXPECT_EQ(view.LineWidth(), 1000);  // the default
    const long bytes = 100 * TerminalView::kBytesPerLine;
    FakeCluster node;
    ConnectTo(node);
    auto atRest = [&] {
        view.RestartScrollTimer(1);
        return PumpUntil([&] { return !view.ScrollTimerActive(); });
    };
    auto longestLine = [&] {
        const std::string text = view.Text();
        std::size_t longest = 0, start = 0;
        for (std::size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
                longest = std::max(longest, i - start);
                start = i + 1;
            }
        return longest;
    };

    // A megabyte of spot text that lost its line ends.
    std::string endless;
    for (int i = 0; endless.size() < 1000 * 1000; ++i) endless += Spot("Q1XYZ", i % 1000);
    const std::uint64_t before = page->Feed().Stream().TrafficCount();
    ASSERT_TRUE(node.Send(endless));
    ASSERT_TRUE(PumpUntil(
        [&] { return page->Feed().Stream().TrafficCount() >= before + endless.size(); }, 60000));
    ASSERT_TRUE(atRest());
    EXPECT_LE(longestLine(), 1000u);
    EXPECT_LE(view.TextLength(), bytes);
    EXPECT_GT(view.TextLength(), bytes / 2);
    // What the terminal keeps is the newest text, every character of it.
    std::string kept = view.Text();
    std::erase(kept, '\r');
    std::erase(kept, '\n');
    const std::string shown =
        endless.substr(0, endless.size() - page->Feed().Stream().PendingLine().size());
    ASSERT_LE(kept.size(), shown.size());
    EXPECT_EQ(kept, shown.substr(shown.size() - kept.size()));

    // Spot lines and announcements of 4,000 bytes each, with line ends.
    std::string overlong;
    for (int i = 0; i < 300; ++i) {
        overlong += Spot("Q1XYZ", i) + " " + std::string(4000, 's') + "\r\n";
        overlong += "To ALL de Q5AAA: " + std::string(4000, 'a') + "\r\n";
    }
    const std::string marker = Spot("Q2END", 1);
    ASSERT_TRUE(node.Send("\r\n" + overlong + marker + "\r\n"));
    ASSERT_TRUE(PumpUntil(
        [&] {
            return !page->Feed().Stream().Spots().empty() &&
                   page->Feed().Stream().Spots().back().line == marker;
        },
        60000));
    ASSERT_TRUE(atRest());
    EXPECT_LE(longestLine(), 1000u);
    EXPECT_LE(view.TextLength(), bytes);
    const SpotList& spots = page->Feed().Stream().Spots();
    EXPECT_LE(spots.TextBytes(), static_cast<std::size_t>(bytes));
    for (const DxSpot& spot : spots) EXPECT_LE(spot.line.size(), StreamProcessor::kLongestSpotLine);
    EXPECT_LE(page->Feed().Stream().AnnouncementBytes(), static_cast<std::size_t>(bytes));
    EXPECT_FALSE(page->Feed().Stream().Announcements().empty());
    EXPECT_TRUE((*page)->IsConnected());
}
