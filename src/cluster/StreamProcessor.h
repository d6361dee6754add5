// Cuts the cluster's text stream into lines, classifies them (announcement, DX spot, other)
// and tells the page what to show, store, play and list. No widgets: the page is the sink.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spots/DxSpot.h"

// The login conversation as the stream processing sees it: every live line passes it first.
class PromptHandler {
public:
    enum class Answer { Go, Hold };
    virtual ~PromptHandler() = default;
    // Called for every non-empty live line before it is classified while Listening(); may
    // rewrite the line. Hold stops the processing at this line: the line and all text after
    // it wait, in order, until ResumeHeld.
    virtual Answer HandlePrompts(std::string& line) = 0;
    // Whether lines may be prompts to answer (a login under way). Past the login, lines
    // stream through without a stop at the prompt handling.
    virtual bool Listening() const { return true; }
    // While replaying, each line clears the password-prompt state instead.
    virtual void ClearPasswordPrompt() {}
};

// What the stream processing asks of the Cluster page.
class StreamSink {
public:
    virtual ~StreamSink() = default;
    virtual void AppendToTerminal(std::string_view text) = 0;
    virtual bool AcceptSpot(const DxSpot&) { return true; }
    // What becomes of a new spot the filter accepted and that holds a DX call: listed and
    // sounded and spoken (New); listed but not sounded or spoken, the user ignores it
    // (Ignored); or only shown, another connection listed it already (Repeat).
    enum class SpotFate { New, Ignored, Repeat };
    virtual SpotFate FateOf(const DxSpot&) { return SpotFate::New; }
    virtual bool ShowAnnouncements() { return true; }
    virtual void PlayAnnouncementAlert() {}
    virtual void PlaySpotAlert() {}
    virtual void PlayWwvAlert() {}
    // Whether RaiseCustomAlerts has anything to do for this spot line. Only such a line
    // is shown at once; the others reach the terminal with the rest of their text.
    virtual bool CustomAlertsApply(std::string_view) { return true; }
    // After the line has been appended: it is the terminal's last complete line.
    virtual void RaiseCustomAlerts(std::string_view) {}
    virtual void StartReceiveAnimation() {}
    // The new spots of one text to be spoken, in arrival order (not while replaying).
    virtual void EnqueueSpots(std::span<const DxSpot* const>) {}
    // The oldest `count` spots have left the spot list (its length limit); called before
    // AppendSpotRows with the shortened list.
    virtual void SpotsDropped(std::size_t /*count*/) {}
    virtual void AppendSpotRows(const SpotList&) {}
    // An announcement to everyone or a group has been listed (not while replaying).
    virtual void AnnouncementListed(std::string_view /*line*/) {}
    // Talk addressed to the user has been shown (not while replaying).
    virtual void TalkReceived(std::string_view /*line*/) {}
    // Lines of one live text that are shaped like spots but hold no frequency or DX call
    // that can be true: shown as they came, not listed.
    virtual void SpotLinesSkipped(std::size_t /*count*/) {}
    // Spots of the node's listing went in among the listed ones by their times: the spots
    // from `from` on are new or have moved (the ones before stand as they stood).
    virtual void SpotsReordered(const SpotList& spots, std::size_t /*from*/) {
        AppendSpotRows(spots);
    }
    // The end of one processed text: what was raised during it can be acted on once now.
    virtual void TextProcessed() {}
};

class StreamProcessor {
public:
    explicit StreamProcessor(StreamSink& sink) : sink_(sink) {}

    // The login conversation; without one, lines pass unanswered.
    void SetPromptHandler(PromptHandler* handler) { prompts_ = handler; }

    // Processes one piece of text (8-bit, one character per byte). While a line is held,
    // the piece waits behind it.
    void ProcessText(std::string_view text, bool replaying = false);
    bool Held() const { return held_; }
    // Goes on after a hold: the held line is handled again, or (`drop`) it and the rest of
    // its text are dropped, all but an unfinished last line, which is kept as usual. Text
    // that waited behind it follows.
    void ResumeHeld(bool drop);
    // The end of a connection: an unfinished last line was received, so it is shown (only
    // shown: it is no complete spot or announcement); the next connection starts with
    // nothing pending.
    void EndOfStream();
    // A node's command prompt ("... >") that waits without a line end is shown now, so that
    // what the user types next appears after it.
    void ShowPendingPrompt();

    const SpotList& Spots() const { return *spotList_; }
    // The spot list is the processing's own, or one it shares with the processing of the
    // other connections (nullptr: its own again). A shared list is trimmed by whichever
    // processing lists a spot, each to its own limit.
    void ShareSpotList(SpotList* list) { spotList_ = list ? list : &ownSpots_; }
    const AnnouncementList& Announcements() const { return announcementList_; }
    // The longest the two lists get, and with it their text: at most kListBytesPerEntry
    // bytes an entry on average. The oldest entries leave first. 0: no limit.
    void SetListLimits(std::size_t spots, std::size_t announcements);
    std::size_t SpotLimit() const { return spotLimit_; }
    void ClearSpotList() { spotList_->clear(); }
    void ClearAnnouncements() {
        announcementList_.clear();
        announcementBytes_ = 0;
    }
    // The text the announcement list holds.
    std::size_t AnnouncementBytes() const { return announcementBytes_; }
    const std::string& PendingLine() const { return pendingLine_; }
    // The user's callsign: talk addressed to it is listed and sounded like an announcement.
    void SetOwnCallsign(std::string_view callsign);
    std::uint64_t TrafficCount() const { return trafficCount_; }
    void AddTraffic(std::uint64_t count) { trafficCount_ += count; }
    // The UTC time in seconds since 1970 (tests set their own): live spots carry only a time
    // of day, and the listing's spots are put among them by their dates.
    void SetUtcClock(std::function<std::int64_t()> secondsNow) { utcNow_ = std::move(secondsNow); }

    // A line that never ends is processed as a line once it is this long.
    static constexpr std::size_t kMaxPendingLine = 64 * 1024;
    // A spot's line is listed no longer than this (a cluster's spot line has about 80
    // characters; what a broken node adds after them is cut off in the list).
    static constexpr std::size_t kLongestSpotLine = 256;
    // What the lists' text may take for each entry of their limits, on average: over half as
    // much again as ordinary cluster lines need.
    static constexpr std::size_t kListBytesPerEntry = 128;

    // What one complete line leaves when it is replayed, decided as the processing decides
    // it (the page's filter included) but without doing anything: whether it is shown on
    // the terminal, listed as a spot, listed as an announcement.
    struct LineEffect {
        bool shown = false;
        bool spot = false;
        bool announcement = false;
    };
    LineEffect ReplayEffect(std::string_view line) const;

    // Reads a text from byte `from` on, handing its pieces to `feed` until it answers false;
    // false when the text cannot be read. From any `from`, the pieces must end where they
    // end when it is read from the start (a replay feeds the same pieces).
    using ReadText =
        std::function<bool(std::uint64_t from, const std::function<bool(std::string_view)>& feed)>;
    // Where a replay of the text `read` gives may begin and leave the same terminal text and
    // lists as a replay of all of it: the text before `start` would only be dropped again by
    // the limits (the terminal keeps `terminalLines` lines, the lists their limits), and the
    // lines before `shownFrom` are listed but need not be shown (the terminal would drop
    // them again). Both are line boundaries where the cutting into lines starts afresh;
    // 0 when every part is kept (a limit of 0, a text within the limits, an unfinished line
    // waiting in front).
    struct ReplayPlan {
        std::uint64_t start = 0;
        std::uint64_t shownFrom = 0;
    };
    ReplayPlan ReplayStart(const ReadText& read, std::size_t terminalLines) const;
    // The replayed pieces that follow are the text from plan.start on, in order: the lines
    // before plan.shownFrom are handled but not shown. Until EndReplay.
    void BeginReplay(const ReplayPlan& plan);
    void EndReplay() { replayPlanned_ = false; }

private:
    enum class LineKind {
        Announcement,   // to everyone or a group
        Talk,           // addressed to the user
        RefusedSpot,    // a spot line the filter refuses
        NewSpot,        // a "DX de" or CC11 line: a new spot of the node
        SpotLine,       // another line that holds "DX de "
        ListedSpot,     // a row of the node's spot listing (sh/dx) the filter accepts
        UnreadListing,  // shaped like such a row, with values that cannot be true
        Other,
    };
    // The processing's decision about one line (without control characters), the same for
    // live and replayed text. A NewSpot, SpotLine and ListedSpot leave their spot in `spot`;
    // the spot of a CC11 line or listing row is written as a "DX de" line, kept in `spotLine`
    // (the spot views it).
    LineKind Classify(std::string_view line, DxSpot& spot, std::string& spotLine) const;
    bool AnnouncementOrTalk(std::string_view line) const;

    // Calls onLine(start, length) for each complete line (or prompt) of `text`, in order,
    // and keeps an unfinished last line in `pending`. When onLine answers false the
    // cutting stops and the start of that line is returned; npos when all was cut. The
    // first `known` bytes are the previous text's unfinished line: nothing in them ends a
    // line or makes a prompt, so the searches start behind them.
    template <typename OnLine>
    static std::size_t CutLines(std::string& text, std::string& pending, OnLine onLine,
                                std::size_t known = 0);
    friend class ReplayLines;
    // Cuts and handles a text that already holds the pending line (`known` bytes) in front.
    void ProcessCut(std::string& text, bool replaying, std::size_t known = 0);
    // False when the prompt handling holds the line.
    bool ProcessLine(std::string& line, bool replaying);
    // A new spot of the text joins the list at its end; `unspoken` ones (ignored) are not
    // spoken.
    void ListNewSpot(const DxSpot& spot, bool unspoken);
    void FlushTerminal();
    void ProcessPiece(std::string_view piece, bool replaying);
    void HandOverSpots(bool replaying);
    // How many of the oldest spots must leave for the list to keep its limits.
    std::size_t SpotsOverLimits() const;
    void TrimAnnouncements();

    StreamSink& sink_;
    PromptHandler* prompts_ = nullptr;
    std::string pendingLine_;
    // A held line and the rest of its text; pieces that came while it was held.
    bool held_ = false;
    std::string heldText_;
    struct WaitingPiece {
        std::string text;
        bool replaying;
    };
    std::deque<WaitingPiece> waiting_;
    SpotList newSpots_;
    std::string spotLine_;  // the last CC11 line or listing row written as a "DX de" line
    std::string ownCallsign_;
    std::size_t skippedInText_ = 0;      // unreadable spot lines of the text being processed
    std::vector<bool> listed_;           // per new spot: from the node's sh/dx listing (not spoken)
    std::vector<bool> unspoken_;         // per new spot: ignored by the user (listed, not spoken)
    std::vector<const DxSpot*> spoken_;  // the new spots handed to the speaker, reused
    SpotList listedSpots_;               // the listing's spots of one text, on their way in, reused
    SpotList ownSpots_;
    SpotList* spotList_ = &ownSpots_;
    AnnouncementList announcementList_;
    std::size_t announcementBytes_ = 0;
    std::size_t spotLimit_ = 0;
    std::size_t announcementLimit_ = 0;
    std::string terminalBuffer_;
    // A planned replay: the place of the next replayed piece in its text, and where the
    // shown part begins; lines before it leave the terminal alone.
    bool replayPlanned_ = false;
    std::uint64_t replayAt_ = 0;
    std::uint64_t shownFrom_ = 0;
    bool terminalQuiet_ = false;
    std::uint64_t trafficCount_ = 0;
    std::function<std::int64_t()> utcNow_;
};
