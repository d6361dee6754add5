#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>

#include "cluster/StreamProcessor.h"

namespace {

// The spot line of the worked example: fields at their usual positions.
const std::string kSpot =
    "DX de Q5AAA:     14025.0  Q1XYZ        CW                             1200Z";

struct Recorder : StreamSink, PromptHandler {
    std::string terminal;
    std::vector<std::string> prompts;
    std::vector<std::string> events;
    std::vector<std::size_t> rowCounts;
    std::size_t dropped = 0;
    int texts = 0;
    bool showAnnouncements = true;
    bool holdOnLogin = false;
    long long blockedBelow = 0;

    Answer HandlePrompts(std::string& line) override {
        prompts.push_back(line);
        if (line.find("login:") != std::string::npos) {
            if (holdOnLogin) return Answer::Hold;
            line.insert(line.find("login:") + 6, "Q1TEST");
        }
        return Answer::Go;
    }
    void ClearPasswordPrompt() override { events.push_back("clear-password"); }
    void AppendToTerminal(std::string_view text) override { terminal.append(text); }
    bool AcceptSpot(const DxSpot& spot) override { return spot.freqKHz >= blockedBelow; }
    bool ShowAnnouncements() override { return showAnnouncements; }
    void PlayAnnouncementAlert() override { events.push_back("announcement-alert"); }
    void PlaySpotAlert() override { events.push_back("spot-alert"); }
    void PlayWwvAlert() override { events.push_back("wwv-alert"); }
    void RaiseCustomAlerts(std::string_view line) override {
        // The line has been shown already when the custom alerts look at it.
        EXPECT_NE(terminal.find(std::string(line) + "\r\n"), std::string::npos);
        events.push_back("custom:" + std::string(line.substr(0, 5)));
    }
    void StartReceiveAnimation() override { events.push_back("animation"); }
    void EnqueueSpots(std::span<const DxSpot* const> spots) override {
        for (const DxSpot* spot : spots) events.push_back("voice:" + std::string(spot->dxCall()));
    }
    void SpotsDropped(std::size_t count) override { dropped += count; }
    void TalkReceived(std::string_view line) override {
        EXPECT_NE(terminal.find(std::string(line) + "\r\n"), std::string::npos);
        events.push_back("talk:" + std::string(line.substr(0, 5)));
    }
    void TextProcessed() override { ++texts; }
    void AppendSpotRows(const SpotList& spots) override { rowCounts.push_back(spots.size()); }
};

// A processor wired to its recorder for the page and for the prompts.
struct Processor : StreamProcessor {
    explicit Processor(Recorder& r) : StreamProcessor(r) { SetPromptHandler(&r); }
};

}  // namespace

TEST(DxSpot, FieldsOfASpotLine) {
    struct Case {
        std::string line;
        std::string dxCall;
        std::string freqText;
        long long freqKHz;
    } cases[] = {
        {kSpot, "Q1XYZ", "14025.0", 14025},
        {"DX de Q5AAA:   1296000.5  Q1XYZ", "Q1XYZ", "1296000.5", 1296000},
        {"DX de K1ABC:      7025", "", "7025", 7025},   // too short for a callsign
        {"DX de K1ABC:", "", "", 0},                    // nothing past the spotter
        {"DX de K1ABC:  14025.0Q2ABC  CW", "", "", 0},  // the frequency glued to the call
        {"DX de 3V/Q1DD-#:18070.0  Q2EE", "Q2EE", "18070.0", 18070},      // glued to the spotter
        {"K1ABC: see DX de Q5AAA: 7025.0 Q2AB", "Q2AB", "7025.0", 7025},  // later in a line
        {"DX de LONGSPOTTER-1 3525.0 JA1ABC", "JA1ABC", "3525.0", 3525},  // no colon
        // A skimmer's spotter fills the columns up to the frequency's: 14 is the colon.
        {"DX de DL1ABC-#:  14025.0  Q1XYZ        CW 12 dB", "Q1XYZ", "14025.0", 14025},
        {"DX de K1ABC-1:  1296000.5 Q1XYZ", "Q1XYZ", "1296000.5", 1296000},
        // A 13-character callsign from column 26 fills the field to its last column.
        {"DX de Q5AAA:     14025.0  Q1XYZ/Q5/QRP7 CW", "Q1XYZ/Q5/QRP7", "14025.0", 14025},
    };
    for (const auto& c : cases) {
        DxSpot s = DxSpot::FromLine(c.line);
        EXPECT_EQ(s.dxCall(), c.dxCall) << c.line;
        EXPECT_EQ(s.freqText(), c.freqText) << c.line;
        EXPECT_EQ(s.freqKHz, c.freqKHz) << c.line;
    }
}

TEST(StreamProcessor, SpotIsShownListedAndHandedOverOnce) {
    Recorder sink;
    Processor p(sink);
    p.ProcessText(kSpot + "\r\n");
    EXPECT_EQ(sink.terminal, kSpot + "\r\n");
    ASSERT_EQ(p.Spots().size(), 1u);
    EXPECT_EQ(p.Spots()[0].dxCall(), "Q1XYZ");
    EXPECT_EQ(p.Spots()[0].freqKHz, 14025);
    EXPECT_EQ(sink.rowCounts, std::vector<std::size_t>{1});
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"animation", "spot-alert", "custom:DX de", "voice:Q1XYZ"}));
    EXPECT_EQ(p.TrafficCount(), kSpot.size() + 2);
}

TEST(StreamProcessor, PiecesSplitAnywhereGiveTheSameLines) {
    const std::string text = kSpot + "\r\nWWV de W0AAA <18>:   SFI=150, A=5\r\n\r\n\r\n" + kSpot +
                             "\r\nTo ALL de K1ABC: QRV 6m\r\n";
    Recorder whole;
    Processor reference(whole);
    reference.ProcessText(text);
    // Every cut, including one inside the callsign and one between CR and LF.
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
        Recorder sink;
        Processor p(sink);
        p.ProcessText(text.substr(0, cut));
        p.ProcessText(text.substr(cut));
        ASSERT_EQ(sink.terminal, whole.terminal) << "cut at " << cut;
        ASSERT_EQ(p.Spots().size(), 2u) << "cut at " << cut;
        ASSERT_EQ(p.Spots()[1].dxCall(), "Q1XYZ") << "cut at " << cut;
    }
    EXPECT_EQ(whole.terminal.find("\r\n\r\n"), std::string::npos);  // blank lines never shown
}

TEST(StreamProcessor, NothingIsShownUntilAHeldBackLineEnds) {
    Recorder sink;
    Processor p(sink);
    p.ProcessText(kSpot.substr(0, 28));
    EXPECT_TRUE(sink.terminal.empty());
    EXPECT_EQ(p.PendingLine(), kSpot.substr(0, 28));
    p.ProcessText(kSpot.substr(28) + "\r\n");
    EXPECT_EQ(sink.terminal, kSpot + "\r\n");
}

TEST(StreamProcessor, UnfinishedPromptsAreProcessedAtOnce) {
    struct Case {
        std::string text;
        bool processed;
    } cases[] = {
        {"login: ", true},
        {"Please enter your password: ", true},
        {"Callsign : ", true},
        {"Your callsign:", true},
        {"K1ABC de GB7MBC 13-Dec-2026 1015Z dxspider >", false},
        {"Please wait", false},
    };
    for (const auto& c : cases) {
        Recorder sink;
        Processor p(sink);
        p.ProcessText(c.text);
        EXPECT_EQ(!sink.prompts.empty(), c.processed) << c.text;
        EXPECT_EQ(p.PendingLine().empty(), c.processed) << c.text;
    }
    Recorder sink;
    Processor p(sink);
    p.ProcessText("login: ");
    EXPECT_EQ(sink.terminal, "login:Q1TEST \r\n");  // the rewritten prompt keeps its blank
}

TEST(StreamProcessor, LineEndsOfEveryKind) {
    struct Case {
        std::vector<std::string> pieces;
        std::string shown;
    } cases[] = {
        {{"one\r\ntwo\r\n"}, "one\r\ntwo\r\n"},
        {{"one\a\atwo\a\a"}, "one\r\ntwo\r\n"},  // two BELs stand for CR LF
        {{"one\rtwo\r"}, "one\r\ntwo\r\n"},
        {{"one\ntwo\n"}, "one\r\ntwo\r\n"},  // a server that ends lines with LF alone
        {{"one   \t\r\n"}, "one\r\n"},       // trailing blanks go
        {{"\r\n\r\n  \r\n"}, ""},
        // The held-back line is used once: the third piece must not see it again.
        {{"one", "\r\n", "two\r\n"}, "one\r\ntwo\r\n"},
    };
    for (const auto& c : cases) {
        Recorder sink;
        Processor p(sink);
        for (const std::string& piece : c.pieces) p.ProcessText(piece);
        EXPECT_EQ(sink.terminal, c.shown) << c.pieces[0];
        EXPECT_TRUE(p.PendingLine().empty()) << c.pieces[0];
    }
}

TEST(StreamProcessor, ALineWithoutEndIsBoundedInLength) {
    Recorder sink;
    Processor p(sink);
    std::string endless(1000, 'x');
    for (int i = 0; i < 80; ++i) p.ProcessText(endless);
    EXPECT_LE(p.PendingLine().size(), StreamProcessor::kMaxPendingLine);
    EXPECT_FALSE(sink.terminal.empty());

    // The limit itself: one byte short is held back, the full length is a line.
    for (std::size_t length :
         {StreamProcessor::kMaxPendingLine - 1, StreamProcessor::kMaxPendingLine}) {
        Recorder edge;
        Processor q(edge);
        q.ProcessText(std::string(length, 'y'));
        EXPECT_EQ(q.PendingLine().size(), length < StreamProcessor::kMaxPendingLine ? length : 0u)
            << length;
        EXPECT_EQ(edge.terminal.empty(), length < StreamProcessor::kMaxPendingLine) << length;
    }
}

TEST(StreamProcessor, ClassificationAndAlerts) {
    Recorder sink;
    sink.showAnnouncements = false;
    Processor p(sink);
    p.ProcessText(
        "To ALL de K1ABC: hello\r\n"
        "To LOCAL de K2ABC: local news\r\n"
        "WWV de W0AAA <18>: SFI=150\r\n"
        "WCY de DK0WCY-1 <13> : K=2\r\n"
        "K1ABC: see DX de on the web\r\n");
    // The announcement is kept but not shown; WWV sounds, WCY doesn't; a line that has
    // "DX de " further on is shown but is not a spot.
    EXPECT_EQ(p.Announcements(),
              (AnnouncementList{"To ALL de K1ABC: hello", "To LOCAL de K2ABC: local news"}));
    EXPECT_EQ(sink.terminal.find("local news"), std::string::npos);
    EXPECT_EQ(sink.terminal.find("To ALL"), std::string::npos);
    EXPECT_NE(sink.terminal.find("K1ABC: see DX de on the web"), std::string::npos);
    EXPECT_EQ(std::count(sink.events.begin(), sink.events.end(), "wwv-alert"), 1);
    EXPECT_EQ(std::count(sink.events.begin(), sink.events.end(), "spot-alert"), 0);
    EXPECT_TRUE(p.Spots().empty());
    EXPECT_TRUE(sink.rowCounts.empty());
}

// Announcements begin with "To <group> de" (or pyCluster's ANNOUNCE/FULL); talk addressed to
// the user is listed and sounded like one, shown even while announcements are hidden, and
// raises the talk notice. Lines that only hold such words are other lines.
TEST(StreamProcessor, AnnouncementsAndTalkByTheirForms) {
    enum Kind { Announcement, Talk, Other, Spot };
    const struct {
        const char* line;
        Kind kind;
    } cases[] = {
        {"To ALL de Q1ABC: hello", Announcement},
        {"To LOCAL de Q1ABC: off", Announcement},
        {"To Local de Q1ABC <1405Z> : rebooting", Announcement},
        {"to all de Q1ABC: lower case", Announcement},
        {"ANNOUNCE/FULL Q1ABC: contest tonight", Announcement},
        {"Q1UXN de Q1ABC: hello", Talk},
        {"q1uxn-2 de Q1ABC <1405Z>: the SSID and case differ", Talk},
        {"TALK Q1ABC-10: pyCluster's form", Talk},
        {"Q1OTHER de Q1ABC: for someone else", Other},
        {"Q1UXN de Q9NODE-15  1-Mar-2026 0333Z dxspider >", Other},   // the node's prompt
        {"N0CALL de Q9NODE-15  1-Mar-2026 0333Z dxspider >", Other},  // "ALL de" inside
        {"K1ABC: To ALL de later in the line", Other},
        {"WX de Q1ABC: rain", Other},
        {"DX de Q5AAA:     14025.0  Q1XYZ        To ALL de x                    1200Z", Spot},
    };
    for (bool show : {true, false}) {
        SCOPED_TRACE(show ? "shown" : "hidden");
        Recorder sink;
        sink.showAnnouncements = show;
        Processor p(sink);
        p.SetOwnCallsign(" Q1UXN ");
        AnnouncementList listed;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line);
            sink.events.clear();
            sink.terminal.clear();
            p.ProcessText(std::string(c.line) + "\r\n");
            if (c.kind == Announcement || c.kind == Talk) listed.push_back(c.line);
            EXPECT_EQ(p.Announcements(), listed);
            const bool shown = c.kind != Announcement || show;
            EXPECT_EQ(sink.terminal, shown ? std::string(c.line) + "\r\n" : std::string());
            auto count = [&](const char* e) {
                return std::count(sink.events.begin(), sink.events.end(), e);
            };
            EXPECT_EQ(count("announcement-alert"),
                      c.kind == Talk || (c.kind == Announcement && show));
            EXPECT_EQ(std::count_if(sink.events.begin(), sink.events.end(),
                                    [](const std::string& e) { return e.starts_with("talk:"); }),
                      c.kind == Talk);
            EXPECT_EQ(count("spot-alert"), c.kind == Spot);
        }
        EXPECT_EQ(p.Spots().size(), 1u);
    }
    // Without a callsign of the user's there is no talk to the user, but pyCluster's TALK
    // lines are sent only to the one they are for.
    Recorder sink;
    Processor p(sink);
    p.ProcessText("Q1UXN de Q1ABC: hello\r\nTALK Q1ABC-10: hi\r\n");
    EXPECT_EQ(p.Announcements(), (AnnouncementList{"TALK Q1ABC-10: hi"}));
    // A replay lists them silently.
    Recorder replaySink;
    Processor replay(replaySink);
    replay.SetOwnCallsign("Q1UXN");
    replay.ProcessText("Q1UXN de Q1ABC: hello\r\nTo LOCAL de Q1ABC: off\r\n", true);
    EXPECT_EQ(replay.Announcements().size(), 2u);
    for (const std::string& e : replaySink.events) EXPECT_EQ(e, "clear-password");
}

TEST(StreamProcessor, FilteredSpotsLeaveNoTrace) {
    Recorder sink;
    sink.blockedBelow = 20000;
    Processor p(sink);
    p.ProcessText(kSpot + "\r\n");
    EXPECT_TRUE(sink.terminal.empty());
    EXPECT_TRUE(p.Spots().empty());
    EXPECT_EQ(sink.events, std::vector<std::string>{"animation"});
}

TEST(StreamProcessor, ReplayIsSilentButListsSpots) {
    Recorder sink;
    Processor p(sink);
    p.ProcessText("login: Q1TEST\r\n" + kSpot + "\r\nWWV de W0AAA: x\r\n", true);
    EXPECT_TRUE(sink.prompts.empty());
    EXPECT_EQ(p.Spots().size(), 1u);
    EXPECT_EQ(sink.rowCounts, std::vector<std::size_t>{1});
    for (const std::string& e : sink.events) EXPECT_EQ(e, "clear-password");
}

TEST(StreamProcessor, AHeldLineAndLaterTextWaitInOrder) {
    Recorder sink;
    sink.holdOnLogin = true;
    Processor p(sink);
    p.ProcessText("Welcome\r\nlogin: \r\n" + kSpot + "\r\npar");
    EXPECT_TRUE(p.Held());
    EXPECT_EQ(sink.terminal, "Welcome\r\n");
    p.ProcessText("tial\r\nlast\r\n");  // arrives while the question is open
    EXPECT_EQ(sink.terminal, "Welcome\r\n");
    EXPECT_TRUE(p.Spots().empty());

    sink.holdOnLogin = false;  // the answer came
    p.ResumeHeld(false);
    EXPECT_FALSE(p.Held());
    EXPECT_EQ(sink.terminal, "Welcome\r\nlogin:Q1TEST\r\n" + kSpot + "\r\npartial\r\nlast\r\n");
    EXPECT_EQ(p.Spots().size(), 1u);
    EXPECT_EQ(p.TrafficCount(), 18 + kSpot.size() + 2 + 3 + 12u);  // every byte counted once
}

TEST(StreamProcessor, AHeldLineWithoutAnswerDropsTheRestOfItsText) {
    Recorder sink;
    sink.holdOnLogin = true;
    Processor p(sink);
    p.ProcessText("Welcome\r\nlogin: \r\n" + kSpot + "\r\nunfini");
    p.ProcessText("shed\r\n");
    p.ResumeHeld(true);
    // This text is dropped but for its unfinished last line; later text goes on.
    EXPECT_EQ(sink.terminal, "Welcome\r\nunfinished\r\n");
    EXPECT_TRUE(p.Spots().empty());
    sink.holdOnLogin = false;
    p.ProcessText(kSpot + "\r\n");
    EXPECT_EQ(p.Spots().size(), 1u);
}

TEST(StreamProcessor, TheEndOfAStreamShowsItsUnfinishedLine) {
    Recorder sink;
    Processor p(sink);
    p.ProcessText(kSpot.substr(0, 30));
    p.EndOfStream();
    EXPECT_EQ(sink.terminal, kSpot.substr(0, 30) + "\r\n");
    EXPECT_TRUE(p.PendingLine().empty());
    EXPECT_TRUE(p.Spots().empty());  // a cut spot is no spot
    p.ProcessText("Hello\r\n");      // the next connection's first line stands alone
    EXPECT_EQ(sink.terminal, kSpot.substr(0, 30) + "\r\nHello\r\n");

    // A node's command prompt is shown before what the user types at it; other unfinished
    // text keeps waiting for its end.
    p.ProcessText("Q1TEST de GB7MBC 13-Dec-2026 1015Z dxspider >");
    p.ShowPendingPrompt();
    const std::string prompt = "Q1TEST de GB7MBC 13-Dec-2026 1015Z dxspider >\r\n";
    ASSERT_GE(sink.terminal.size(), prompt.size());
    EXPECT_EQ(sink.terminal.substr(sink.terminal.size() - prompt.size()), prompt);
    p.ProcessText("DX de Q5AAA:     140");
    p.ShowPendingPrompt();
    EXPECT_EQ(p.PendingLine(), "DX de Q5AAA:     140");
}

TEST(StreamProcessor, ShowDxAnswerLinesJoinTheSpotList) {
    Recorder sink;
    Processor p(sink);
    const std::string listing =
        "  14025.0 K1ABC       13-Dec-2026 1353Z cw 599 test                   <G4ABC>\r\n"
        "   7003.5 JA1XYZ       3-Dec-2026 0101Z                               <DL1ABC-#>\r\n"
        " 14025.0 K1ABC is here <G4ABC>\r\n";  // no date and time: just a line
    p.ProcessText(listing);
    EXPECT_EQ(sink.terminal, listing);  // shown as they came
    // Oldest first (the node lists newest first), each with the date the node gave it.
    ASSERT_EQ(p.Spots().size(), 2u);
    EXPECT_EQ(p.Spots()[1].dxCall(), "K1ABC");
    EXPECT_EQ(p.Spots()[1].freqText(), "14025.0");
    EXPECT_EQ(p.Spots()[1].freqKHz, 14025);
    EXPECT_EQ(p.Spots()[1].line,
              "DX de G4ABC:     14025.0  K1ABC        cw 599 test                    1353Z "
              "13-Dec-2026");
    EXPECT_EQ(p.Spots()[0].dxCall(), "JA1XYZ");
    EXPECT_EQ(p.Spots()[0].freqKHz, 7003);
    EXPECT_EQ(sink.rowCounts, std::vector<std::size_t>{2});
    // Old spots make no sound and are not spoken.
    for (const std::string& e : sink.events) EXPECT_EQ(e, "animation");

    sink.blockedBelow = 10000;  // the filter decides on them as on any spot
    p.ProcessText("   7003.5 JA1XYZ       3-Dec-2026 0101Z     <DL1ABC>\r\n");
    EXPECT_EQ(p.Spots().size(), 2u);
}

namespace {

// A replayed text read in pieces that end at multiples of `piece` bytes, from any place.
StreamProcessor::ReadText PiecesOf(const std::string& text, std::size_t piece) {
    return [&text, piece](std::uint64_t from, const std::function<bool(std::string_view)>& feed) {
        std::size_t at = static_cast<std::size_t>(from);
        while (at < text.size()) {
            const std::size_t next = std::min(text.size(), (at / piece + 1) * piece);
            if (!feed(std::string_view(text).substr(at, next - at))) break;
            at = next;
        }
        return true;
    };
}

// The last `count` lines of a terminal text (each ends with CR LF).
std::string LastLines(const std::string& text, std::size_t count) {
    std::size_t at = text.size();
    for (std::size_t n = 0; n <= count && at > 0; ++n) {
        const std::size_t end = text.rfind("\r\n", at - 1);
        if (end == std::string::npos) return text;
        if (n < count)
            at = end;
        else
            return text.substr(end + 2);
    }
    return text.substr(at);
}

std::vector<std::string> Lines(const SpotList& spots) {
    std::vector<std::string> lines;
    for (const DxSpot& s : spots) lines.emplace_back(s.line);
    return lines;
}

}  // namespace

// A log longer than the limits keep, replayed from the place ReplayStart finds, leaves the
// same terminal lines, spots and announcements as the whole of it: whatever its line ends
// (BEL pairs open across lines included), prompts cut at the end of a piece, long lines,
// refused spots and hidden announcements.
TEST(StreamProcessor, AReplayFromItsStartLeavesWhatTheWholeLogLeaves) {
    enum Ends { CrLf, Lf, Cr, Bels, Mixed };
    struct Case {
        Ends ends;
        std::size_t piece;
        std::size_t terminalLines, spotLimit, announcementLimit;
        bool showAnnouncements;
        enum { Throughout, Late, Early } announcements;  // Late, Early: few, near one end
        int belEvery;  // a lone BEL in every n-th line: pairs open across lines
    } cases[] = {
        {CrLf, 64, 100, 60, 10, true, Case::Throughout, 0},
        {Lf, 100, 60, 100, 10, true, Case::Throughout, 0},
        {Cr, 64, 100, 60, 10, false, Case::Throughout, 0},
        {Bels, 73, 100, 60, 10, true, Case::Throughout, 0},
        {Mixed, 64, 100, 60, 10, true, Case::Throughout, 29},
        {Mixed, 200, 40, 150, 10, false, Case::Throughout, 0},
        {Mixed, 64, 100, 60, 1000, true, Case::Late, 0},
        {Mixed, 64, 100, 60, 1000, true, Case::Early, 0},  // all of them stay
        {CrLf, 64, 100, 60, 10, true, Case::Throughout, 2},
        {Mixed, 96, 100, 60, 10, true, Case::Throughout, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ends " << c.ends << ", piece " << c.piece << ", limits " << c.terminalLines
                     << "/" << c.spotLimit << "/" << c.announcementLimit);
        std::string log;
        const int count = 3000;
        for (int i = 0; i < count; ++i) {
            char call[16];
            std::snprintf(call, sizeof call, "Q%dA%04d", i % 10, i);
            std::string line;
            if (i % 7 == 0 && (c.announcements == Case::Throughout ||
                               (c.announcements == Case::Late && i > count - 40) ||
                               (c.announcements == Case::Early && i > 200 && i < 240)))
                line = std::string("To ALL de Q1AB: message ") + call;
            else if (i % 13 == 2)
                line = "Please enter your password:";  // a prompt, also when cut
            else if (i % 17 == 5)
                line = "WWV de W0AAA <18>:   SFI=150, A=5, K=1, No Storms";
            else if (i % 23 == 9)
                line = "   7003.5 JA1XYZ       3-Dec-2026 0101Z     <DL1ABC>";  // listing
            else if (i % 211 == 100)
                line = std::string(300, 'x');
            else {
                line = kSpot;
                line.replace(26, std::strlen(call), call);
                // Every third spot (and a run of them) on 40 m, which the filter refuses.
                if (i % 3 == 0 || (i > 2500 && i < 2800)) line.replace(17, 7, " 7025.0");
            }
            Ends ends = c.ends == Mixed ? static_cast<Ends>(i % 4) : c.ends;
            if (c.belEvery && i % c.belEvery == 1) line.insert(10, "\a");
            static const char* kEnds[] = {"\r\n", "\n", "\r", "\a\a"};
            log += line + kEnds[ends];
            if (i % 31 == 0) log += "\r\n";  // an empty line
        }
        log += "an unfinished last line";

        auto replay = [&](Recorder& sink, bool whole) {
            Processor p(sink);
            sink.showAnnouncements = c.showAnnouncements;
            sink.blockedBelow = 10000;
            p.SetListLimits(c.spotLimit, c.announcementLimit);
            const StreamProcessor::ReplayPlan plan =
                whole ? StreamProcessor::ReplayPlan{}
                      : p.ReplayStart(PiecesOf(log, c.piece), c.terminalLines);
            p.BeginReplay(plan);
            PiecesOf(log, c.piece)(plan.start, [&](std::string_view piece) {
                p.ProcessText(piece, true);
                return true;
            });
            p.EndReplay();
            return std::make_tuple(plan.start, Lines(p.Spots()), p.Announcements(),
                                   p.PendingLine());
        };
        Recorder wholeSink, partSink;
        const auto [zero, wholeSpots, wholeAnnouncements, wholePending] = replay(wholeSink, true);
        const auto [start, partSpots, partAnnouncements, partPending] = replay(partSink, false);
        if (c.announcements == Case::Early)
            EXPECT_LT(start, log.size() / 10);
        else
            EXPECT_GT(start, log.size() / 2);  // most of it is passed over
        EXPECT_EQ(LastLines(partSink.terminal, c.terminalLines),
                  LastLines(wholeSink.terminal, c.terminalLines));
        // The terminal is given the lines it keeps, and few more: those before them are
        // not shown only to be dropped.
        const long shown = std::count(partSink.terminal.begin(), partSink.terminal.end(), '\n');
        EXPECT_GE(shown, static_cast<long>(c.terminalLines));
        EXPECT_LE(shown, static_cast<long>(c.terminalLines) + 12);
        EXPECT_EQ(partSpots, wholeSpots);
        EXPECT_EQ(partSpots.size(), c.spotLimit);
        EXPECT_EQ(partAnnouncements, wholeAnnouncements);
        EXPECT_EQ(partPending, wholePending);
    }
}

// Nothing is passed over when a limit is off, when the log fits, or when an unfinished line
// waits in front of the replay (the log's first line joins it).
TEST(StreamProcessor, AReplayStartsAtTheBeginningWhenEverythingIsKept) {
    std::string log;
    for (int i = 0; i < 400; ++i) log += kSpot + "\r\n";
    struct Case {
        std::size_t terminalLines, spotLimit, announcementLimit;
        std::string pending;
    } cases[] = {
        {0, 100, 100, ""},   {100, 0, 100, ""},   {100, 100, 0, ""},
        {500, 100, 100, ""}, {100, 500, 100, ""}, {100, 100, 100, "DX de Q5AAA:  "},
    };
    for (const Case& c : cases) {
        Recorder sink;
        Processor p(sink);
        p.SetListLimits(c.spotLimit, c.announcementLimit);
        p.ProcessText(c.pending, true);
        EXPECT_EQ(p.ReplayStart(PiecesOf(log, 64), c.terminalLines).start, 0u)
            << c.terminalLines << "/" << c.spotLimit << "/" << c.announcementLimit;
    }
    Recorder sink;
    Processor p(sink);
    p.SetListLimits(100, 100);
    EXPECT_GT(p.ReplayStart(PiecesOf(log, 64), 100).start, 0u);
    // Fewer spots than the list keeps: all of the log is replayed, but the terminal is given
    // only the lines it keeps.
    p.SetListLimits(500, 100);
    const StreamProcessor::ReplayPlan plan = p.ReplayStart(PiecesOf(log, 64), 100);
    EXPECT_EQ(plan.start, 0u);
    EXPECT_GT(plan.shownFrom, log.size() / 2);
}

// Lines far longer than a cluster's fill the lists' bytes long before their entries: a
// spot's line is listed cut, each list keeps at most kListBytesPerEntry bytes an entry of its
// limit, the newest stay, and the table is told of every spot that left.
TEST(StreamProcessor, ListsAreBoundedInBytesAsWellAsInEntries) {
    constexpr std::size_t kLimit = 100;
    constexpr std::size_t kBytes = kLimit * StreamProcessor::kListBytesPerEntry;
    auto longSpot = [](int i) {
        std::string line = kSpot;
        line.replace(26, 5, "Q" + std::to_string(1000 + i));
        return line + " " + std::string(4000, static_cast<char>('a' + i % 26));
    };
    auto longAnnouncement = [](int i) {
        return "To ALL de K1ABC: " + std::to_string(i) + " " + std::string(4000, 'm');
    };
    Recorder sink;
    Processor p(sink);
    p.SetListLimits(kLimit, kLimit);
    std::size_t spotsTaken = 0;
    for (int i = 0; i < 300; ++i) {
        p.ProcessText(longSpot(i) + "\r\n" + longAnnouncement(i) + "\r\n");
        ++spotsTaken;
        ASSERT_LE(p.Spots().TextBytes(), kBytes) << i;
        ASSERT_LE(p.AnnouncementBytes(), kBytes) << i;
    }
    const SpotList& spots = p.Spots();
    ASSERT_FALSE(spots.empty());
    EXPECT_LT(spots.size(), kLimit);
    for (const DxSpot& spot : spots) ASSERT_LE(spot.line.size(), StreamProcessor::kLongestSpotLine);
    EXPECT_EQ(spots.back().line, longSpot(299).substr(0, StreamProcessor::kLongestSpotLine));
    EXPECT_EQ(spots.back().dxCall(), "Q1299");
    EXPECT_EQ(sink.dropped + spots.size(), spotsTaken);
    std::size_t bytes = 0;
    for (const DxSpot& spot : spots) bytes += spot.line.size();
    EXPECT_EQ(spots.TextBytes(), bytes);
    // Announcements are kept whole, as many as the bytes allow; the terminal shows them all.
    ASSERT_FALSE(p.Announcements().empty());
    EXPECT_EQ(p.Announcements().back(), longAnnouncement(299));
    EXPECT_NE(sink.terminal.find(longSpot(299) + "\r\n"), std::string::npos);

    // Ordinary lines meet the limit of entries first, and a lower limit applies at once.
    for (int i = 0; i < 300; ++i) p.ProcessText(kSpot + "\r\nTo ALL de K1ABC: hello\r\n");
    EXPECT_EQ(p.Spots().size(), kLimit);
    EXPECT_EQ(p.Announcements().size(), kLimit);
    p.SetListLimits(10, 10);
    EXPECT_EQ(p.Spots().size(), 10u);
    EXPECT_EQ(p.AnnouncementBytes(), 10 * std::string("To ALL de K1ABC: hello").size());
    p.ClearAnnouncements();
    p.ClearSpotList();
    EXPECT_EQ(p.AnnouncementBytes(), 0u);
    EXPECT_EQ(p.Spots().TextBytes(), 0u);
}

// A replay that starts late keeps what the whole log keeps when the lists' bytes, not their
// entries, decide what stays.
TEST(StreamProcessor, AReplayOfLongLinesLeavesWhatTheWholeLogLeaves) {
    std::string log;
    for (int i = 0; i < 2000; ++i) {
        std::string spot = kSpot;
        spot.replace(26, 5, "Q" + std::to_string(1000 + i));
        spot += " " + std::string(static_cast<std::size_t>(i % 7) * 90, 'c');
        log += spot + "\r\n";
        if (i % 5 == 0)
            log += "To ALL de K1ABC: " + std::string(static_cast<std::size_t>(i % 9) * 60, 'n') +
                   "\r\n";
    }
    auto replay = [&](bool whole) {
        Recorder sink;
        Processor p(sink);
        p.SetListLimits(100, 40);
        const StreamProcessor::ReplayPlan plan =
            whole ? StreamProcessor::ReplayPlan{} : p.ReplayStart(PiecesOf(log, 512), 100);
        p.BeginReplay(plan);
        PiecesOf(log, 512)(plan.start, [&](std::string_view piece) {
            p.ProcessText(piece, true);
            return true;
        });
        p.EndReplay();
        return std::make_tuple(plan.start, Lines(p.Spots()), p.Announcements());
    };
    const auto [zero, wholeSpots, wholeAnnouncements] = replay(true);
    const auto [start, partSpots, partAnnouncements] = replay(false);
    EXPECT_GT(start, 0u);
    EXPECT_LT(wholeSpots.size(), 100u);  // the bytes decided
    EXPECT_EQ(partSpots, wholeSpots);
    EXPECT_EQ(partAnnouncements, wholeAnnouncements);
}

// A line that grows over many pieces is searched only where it grew, and is still cut and
// asked about exactly as if it had come in one piece: a prompt or line end that its last
// piece completes, even across the joint, is found.
TEST(StreamProcessor, AGrowingLineIsCutAsIfItCameWhole) {
    const std::string head(3000, 'x');
    // No part of a tail in front of its last character makes a prompt.
    const std::string tails[] = {
        " login:", " Callsign :", " password:", "n :", "d :",   " x\a\aafter\r\n",
        " plain",  "   ",         " n",         "x\r", ":    ",
    };
    for (const std::string& tail : tails) {
        const std::string text = head + tail;
        Recorder whole;
        Processor reference(whole);
        reference.ProcessText(text);
        for (std::size_t cut = head.size() - 3; cut < text.size(); ++cut) {
            Recorder sink;
            Processor p(sink);
            // The head itself in pieces, as a node sends it.
            for (std::size_t at = 0; at < cut; at += 1024)
                p.ProcessText(
                    std::string_view(text).substr(at, std::min<std::size_t>(1024, cut - at)));
            p.ProcessText(std::string_view(text).substr(cut));
            ASSERT_EQ(sink.terminal, whole.terminal) << tail << " cut at " << cut;
            ASSERT_EQ(sink.prompts, whole.prompts) << tail << " cut at " << cut;
            ASSERT_EQ(p.PendingLine(), reference.PendingLine()) << tail << " cut at " << cut;
        }
    }
}
