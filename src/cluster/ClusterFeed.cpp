#include "ClusterFeed.h"

#include <algorithm>
#include <array>

#include "platform/ProgramEnd.h"
#include "platform/Text.h"
#include "spots/LogFile.h"
#include "spots/RigMode.h"
#include "spots/SpotDetails.h"
#include "station/Station.h"

using namespace platform;

ClusterFeed::ClusterFeed() : ClusterFeed(nullptr, nullptr) {}

ClusterFeed::ClusterFeed(SessionClock& clock) : ClusterFeed(nullptr, &clock) {}

ClusterFeed::ClusterFeed(FeedCommons& commons, SessionClock* clock)
    : ClusterFeed(&commons, clock) {}

ClusterFeed::ClusterFeed(FeedCommons* shared, SessionClock* clock)
    : ownClock_(clock ? nullptr : std::make_unique<QtSessionClock>()),
      ownCommons_(shared ? nullptr : std::make_unique<FeedCommons>()),
      commons_(shared ? *shared : *ownCommons_),
      session_(*this, processor_, clock ? *clock : *ownClock_),
      filter_(commons_.filter),
      alerts_(commons_.alerts) {
    // Every connection lists its spots in the one list; the merge learns of them from the
    // notices the feed gives its views.
    processor_.ShareSpotList(&commons_.spots.List());
    commons_.spots.AddSource(*this, [this] { return session_.ClusterName(); });
}

ClusterFeed::~ClusterFeed() {
    commons_.spots.RemoveSource(*this);
    // Shared alerts end with the window's set of feeds.
    if (ownCommons_) alerts_.Shutdown();
}

void ClusterFeed::AddObserver(FeedObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void ClusterFeed::RemoveObserver(FeedObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void ClusterFeed::AddSpotObserver(SpotFeedObserver* observer) {
    if (observer &&
        std::find(spotObservers_.begin(), spotObservers_.end(), observer) == spotObservers_.end())
        spotObservers_.push_back(observer);
}

void ClusterFeed::RemoveSpotObserver(SpotFeedObserver* observer) {
    spotObservers_.erase(std::remove(spotObservers_.begin(), spotObservers_.end(), observer),
                         spotObservers_.end());
}

void ClusterFeed::LoadFilterSettings() {
    filter_.LoadFilterSettings();
    // The ignore lists are the filter's too; a view of this feed alone hears of them here.
    if (commons_.spots.LoadIgnoreLists())
        TellSpotViews([](SpotFeedObserver& o) { o.IgnoreListsChanged(); });
}

void ClusterFeed::ApplySettings(const ClusterSettings& settings) {
    processor_.SetListLimits(settings.spotRows, settings.spotRows);
    // Talk addressed to this call is shown and sounded like an announcement.
    processor_.SetOwnCallsign(ToLatin1String(settings.callsign));
    session_.ApplySettings(settings);
}

// --- Received and replayed text ---------------------------------------------------------

void ClusterFeed::ProcessText(std::string_view text, bool replaying) {
    replaying_ = replaying;
    processor_.ProcessText(text, replaying);
    replaying_ = false;
}

bool ClusterFeed::ReplayLog(const QString& path, std::size_t terminalLines) {
    // A log longer than the terminal and the lists keep is replayed from where its kept
    // part begins: the lines before it would be shown, looked up and listed only to be
    // dropped again.
    const StreamProcessor::ReplayPlan plan = processor_.ReplayStart(
        [&path](std::uint64_t from, const std::function<bool(std::string_view)>& feed) {
            // Stopped by the end of the program: no place is found, nothing is skipped.
            bool ending = false;
            const bool read = log_file::Replay(
                path,
                [&](std::string_view piece) {
                    ending = platform::ProgramEnding();
                    return !ending && feed(piece);
                },
                from);
            return read && !ending;
        },
        terminalLines);
    // The bytes passed over count as replayed traffic all the same.
    processor_.AddTraffic(plan.start);
    processor_.BeginReplay(plan);
    // In pieces: a log of any size replays in bounded memory, and a signal to end the
    // program stops it between two pieces.
    const bool read = log_file::Replay(
        path,
        [this](std::string_view piece) {
            ProcessText(piece, true);
            return !platform::ProgramEnding();
        },
        plan.start);
    processor_.EndReplay();
    return read;
}

void ClusterFeed::AppendToTerminal(std::string_view text) {
    Tell([text](FeedObserver& o) { o.TerminalText(text); });
}

void ClusterFeed::StartReceiveAnimation() {
    Tell([](FeedObserver& o) { o.ReceiveStarted(); });
}

void ClusterFeed::AppendSpotRows(const SpotList& spots) {
    TellSpotViews([&spots](SpotFeedObserver& o) { o.SpotsAppended(spots); });
}

void ClusterFeed::SpotsReordered(const SpotList& spots, std::size_t from) {
    TellSpotViews([&spots, from](SpotFeedObserver& o) { o.SpotsReordered(spots, from); });
}

void ClusterFeed::SpotsDropped(std::size_t count) {
    TellSpotViews([count](SpotFeedObserver& o) { o.SpotsDropped(count); });
}

void ClusterFeed::ClearSpotList() {
    processor_.ClearSpotList();
    TellSpotViews([](SpotFeedObserver& o) { o.SpotListCleared(); });
}

void ClusterFeed::RefillSpots() {
    TellSpotViews([this](SpotFeedObserver& o) { o.SpotsRefilled(processor_.Spots()); });
}

void ClusterFeed::RaiseCustomAlerts(std::string_view line) {
    // The marker goes on the line just appended, the terminal's last complete one: this
    // feed's terminal (the alerts may be shared with other connections).
    alerts_.SetCustomMarker([this](int) { Tell([](FeedObserver& o) { o.CustomAlertMarked(); }); });
    alerts_.RaiseCustomAlerts(line, -1, replaying_);
    if (!replaying_ && !alerts_.CustomCalls().Matches(line).empty())
        station::NotifyCustomAlert(FromLatin1(line));
}

void ClusterFeed::TalkReceived(std::string_view line) { station::NotifyTalk(FromLatin1(line)); }

void ClusterFeed::AnnouncementListed(std::string_view line) {
    Tell([line](FeedObserver& o) { o.AnnouncementListed(line); });
}

StreamSink::SpotFate ClusterFeed::FateOf(const DxSpot& spot) {
    MergedSpots& merged = commons_.spots;
    // With one connection nothing can repeat: the look-up is spared.
    if (merged.SourceCount() > 1 && merged.Repeats(spot, session_.ClusterName()))
        return SpotFate::Repeat;
    const IgnoreLists& ignored = *merged.Ignored();
    if (!ignored.Empty() && ignored.Ignores(spot)) return SpotFate::Ignored;
    return SpotFate::New;
}

bool ClusterFeed::SetIgnoreLists(const IgnoreLists& lists) {
    const bool stored = commons_.spots.SetIgnoreLists(lists);
    TellSpotViews([](SpotFeedObserver& o) { o.IgnoreListsChanged(); });
    return stored;
}

void ClusterFeed::SpotLinesSkipped(std::size_t count) {
    // Said where the lines are, so that a table without them is not taken for a quiet node.
    AppendToTerminal(ToLatin1String(
        count == 1 ? QStringLiteral("*** 1 spot line could not be read: not listed ***\r\n")
                   : QStringLiteral("*** %1 spot lines could not be read: not listed ***\r\n")
                         .arg(count)));
}

void ClusterFeed::SetLogBook(LogBook* book) {
    book_ = book;
    needAlerts_.SetLogBook(book);
}

void ClusterFeed::EnqueueSpots(std::span<const DxSpot* const> spots) {
    if (replaying_) return;
    Tell([spots](FeedObserver& o) { o.NewSpotsListed(spots); });
    needAlerts_.Judge(spots);
    if (!alerts_.SpellOn()) return;
    // Only the newest few can be said in time; the speaker keeps no more than these.
    if (spots.size() > VoiceSpeaker::kMaxWaiting) spots = spots.last(VoiceSpeaker::kMaxWaiting);
    std::array<std::string_view, VoiceSpeaker::kMaxWaiting> lines;
    for (std::size_t i = 0; i < spots.size(); ++i) lines[i] = spots[i]->line;
    alerts_.EnqueueSpots(std::span(lines.data(), spots.size()), false);
}

// Once per received text: one sound and one notification for its whole burst of spots.
void ClusterFeed::RaiseNeedAlerts() {
    NeedAlerts::Burst burst = needAlerts_.Take();
    if (burst.sound) alerts_.NoteNeedAlert();
    // With spelling on, every new spot is spoken already.
    if (!burst.voice.empty() && !alerts_.SpellOn()) {
        std::vector<std::string_view> lines(burst.voice.begin(), burst.voice.end());
        alerts_.EnqueueNeededSpots(lines);
    }
    if (burst.notified != NeedStatus::None) {
        QString summary = QString::fromLatin1(NeedStatusText(burst.notified));
        if (burst.notifications > 1)
            summary += QStringLiteral(" (and %1 more needed spots)").arg(burst.notifications - 1);
        station::NotifyNeededSpot(summary, FromLatin1(burst.notifiedLine));
    }
}

void ClusterFeed::TuneRadio(std::string_view line) const {
    if (!line.starts_with("DX de ")) return;
    const DxSpot spot = DxSpot::FromLine(line);
    station::TuneToSpot(FromLatin1(spot.freqText()),
                        RigModesOf(ReadSpotLineParts(line).comment, spot.freqKHz));
}

// --- The conversation -------------------------------------------------------------------

void ClusterFeed::SessionStateChanged() {
    Tell([](FeedObserver& o) { o.StateChanged(); });
}

void ClusterFeed::CallsignNeeded() {
    if (prompter_)
        prompter_->CallsignNeeded();
    else
        session_.CallsignAnswered();
}

void ClusterFeed::SetCommandLine(const QString& text, bool secret) {
    if (prompter_) prompter_->SetCommandLine(text, secret);
}

void ClusterFeed::KeepAliveSent() {
    Tell([](FeedObserver& o) { o.KeepAliveSent(); });
}

void ClusterFeed::CommandSent() {
    Tell([](FeedObserver& o) { o.CommandSent(); });
}

void ClusterFeed::TextReceived() {
    Tell([](FeedObserver& o) { o.TextReceived(); });
}
