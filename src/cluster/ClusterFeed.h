// One cluster connection's data: the conversation with the node, the processing of what it
// sends, the spots and announcements it brought, the log replay, and the hand-off to alerts,
// voice, notifications and tuning. No widgets: the terminal, the Spots table and the status
// icon observe it. The application makes one before the pages and lets it outlive them.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ClusterSession.h"
#include "ClusterSettings.h"
#include "FeedCommons.h"
#include "SessionClock.h"
#include "StreamProcessor.h"
#include "spots/NeedAlerts.h"
#include "spots/SoundAlerts.h"
#include "spots/SpotFeed.h"
#include "spots/SpotFilter.h"

// What a view of the connection is told (the spot list's views are SpotFeedObservers).
// Every call comes on the user-interface thread.
class FeedObserver {
public:
    virtual ~FeedObserver() = default;
    // Text for the terminal: received lines, connection messages, echoed commands.
    virtual void TerminalText(std::string_view /*text*/) {}
    // Connecting, connected, waiting to reconnect or closed.
    virtual void StateChanged() {}
    // Text is arriving (the receive animation), and after a received text was processed.
    virtual void ReceiveStarted() {}
    virtual void TextReceived() {}
    // Bytes went to the cluster for the user (the send animation).
    virtual void CommandSent() {}
    // A keep-alive went out.
    virtual void KeepAliveSent() {}
    // The custom-alert marker goes on the terminal's last complete line.
    virtual void CustomAlertMarked() {}
    // An announcement to everyone or a group was listed (not while replaying).
    virtual void AnnouncementListed(std::string_view /*line*/) {}
    // New spots of a received text were listed: those the filter passed, neither another
    // node's repeats nor ignored ones, nor the node's listing (not while replaying).
    virtual void NewSpotsListed(std::span<const DxSpot* const> /*spots*/) {}
};

// The questions the feed asks the user, through the Cluster page.
class FeedPrompter {
public:
    virtual ~FeedPrompter() = default;
    // A login prompt came and no callsign is set: ask, then call CallsignAnswered().
    virtual void CallsignNeeded() = 0;
    // What the command line holds; `secret` masks it (a password).
    virtual void SetCommandLine(const QString& text, bool secret) = 0;
};

class ClusterFeed : public SpotFeed, private StreamSink, private ClusterSessionOwner {
public:
    // A connection on its own: filter, alerts and spot list are its own.
    ClusterFeed();
    // With a clock of the caller's (tests move it by hand).
    explicit ClusterFeed(SessionClock& clock);
    // One of a window's connections: filter, alerts, voice and the spot list are shared
    // with the others through `commons`, which must outlive the feed.
    explicit ClusterFeed(FeedCommons& commons, SessionClock* clock = nullptr);
    ~ClusterFeed() override;
    ClusterFeed(const ClusterFeed&) = delete;
    ClusterFeed& operator=(const ClusterFeed&) = delete;

    // Views come and go; each is told from its registration on.
    void AddObserver(FeedObserver* observer);
    void RemoveObserver(FeedObserver* observer);
    // Without a prompter a callsign question is answered at once (with nothing).
    void SetPrompter(FeedPrompter* prompter) { prompter_ = prompter; }

    // The cluster settings: list limits, login, keep-alive and reconnection.
    void ApplySettings(const ClusterSettings& settings);
    // Reads the filter and alert settings afresh (at start and after their dialogs).
    void LoadFilterSettings();
    void LoadAlertSettings() { alerts_.LoadAlertSettings(); }
    bool LoadBuiltinSounds() { return alerts_.LoadBuiltinSounds(); }
    // The operator's logs: spots they need raise the alerts their settings choose. Outlives
    // the feed; null: none.
    void SetLogBook(LogBook* book);
    LogBook* Logs() const { return book_; }
    // Ends the voice speaker within a bounded wait.
    void Shutdown() { alerts_.Shutdown(); }

    // Feeds text through the stream processing (a received piece or a replayed log).
    void ProcessText(std::string_view text, bool replaying = false);
    // Replays a saved log; a log longer than the terminal (`terminalLines`) and the lists
    // keep is replayed from where its kept part begins. False when it could not be read.
    bool ReplayLog(const QString& path, std::size_t terminalLines);

    // SpotFeed
    const SpotList& Spots() const override { return processor_.Spots(); }
    void ClearSpotList() override;
    void RefillSpots() override;
    void AddSpotObserver(SpotFeedObserver* observer) override;
    void RemoveSpotObserver(SpotFeedObserver* observer) override;
    std::uint16_t SourcesOf(std::size_t spot) const override {
        return commons_.spots.SourcesOf(spot);
    }
    QString SourceNames(std::uint16_t sources) const override {
        return commons_.spots.SourceNames(sources);
    }
    const IgnoreLists* Ignored() const override { return commons_.spots.Ignored(); }
    bool SetIgnoreLists(const IgnoreLists& lists) override;

    FeedCommons& Commons() { return commons_; }
    // Asked before a reconnection moves on to a fallback cluster: whether another of the
    // window's connections talks to that cluster already (a second login of the same call
    // would push the first one off). Without it, no cluster is in use.
    void SetClusterInUse(std::function<bool(const QString& name)> inUse) {
        inUse_ = std::move(inUse);
    }

    const AnnouncementList& Announcements() const { return processor_.Announcements(); }
    void ClearAnnouncements() { processor_.ClearAnnouncements(); }

    // The UTC time the listing's spots are put among the live ones by (tests set their own).
    void SetUtcClock(std::function<std::int64_t()> secondsNow) {
        processor_.SetUtcClock(std::move(secondsNow));
    }

    // Tunes the radio to a spot line (other lines are left alone).
    void TuneRadio(std::string_view line) const;

    ClusterSession& Session() { return session_; }
    const ClusterSession& Session() const { return session_; }
    const StreamProcessor& Stream() const { return processor_; }
    SpotFilter& Filter() { return filter_; }
    SoundAlerts& Alerts() { return alerts_; }
    std::uint64_t TrafficCount() const { return processor_.TrafficCount(); }
    bool Replaying() const { return replaying_; }

private:
    // StreamSink
    void AppendToTerminal(std::string_view text) override;
    void StartReceiveAnimation() override;
    void AppendSpotRows(const SpotList& spots) override;
    void SpotsReordered(const SpotList& spots, std::size_t from) override;
    bool AcceptSpot(const DxSpot& spot) override { return filter_.AcceptSpot(spot); }
    SpotFate FateOf(const DxSpot& spot) override;
    void AnnouncementListed(std::string_view line) override;
    bool ShowAnnouncements() override { return filter_.ShowAnnouncements(); }
    // A received text's alerts sound once, at its end (TextProcessed).
    void PlayAnnouncementAlert() override { alerts_.NoteAnnouncementAlert(replaying_); }
    void PlaySpotAlert() override { alerts_.NoteSpotAlert(replaying_); }
    void PlayWwvAlert() override { alerts_.NoteWwvAlert(replaying_); }
    void TextProcessed() override {
        RaiseNeedAlerts();
        alerts_.PlayNotedAlert();
    }
    void RaiseNeedAlerts();
    // A watched call also raises the desktop notification, whatever the sound and marker.
    bool CustomAlertsApply(std::string_view line) override {
        return !alerts_.CustomCalls().Empty() && !alerts_.CustomCalls().Matches(line).empty();
    }
    void RaiseCustomAlerts(std::string_view line) override;
    void EnqueueSpots(std::span<const DxSpot* const> spots) override;
    void SpotsDropped(std::size_t count) override;
    void TalkReceived(std::string_view line) override;
    void SpotLinesSkipped(std::size_t count) override;
    // ClusterSessionOwner
    void ShowSessionText(std::string_view text) override { AppendToTerminal(text); }
    void SessionStateChanged() override;
    void CallsignNeeded() override;
    void SetCommandLine(const QString& text, bool secret) override;
    void KeepAliveSent() override;
    void CommandSent() override;
    void TextReceived() override;
    bool ClusterInUse(const QString& name) override { return inUse_ && inUse_(name); }

    ClusterFeed(FeedCommons* shared, SessionClock* clock);
    // A view may leave while it is told: each is looked up afresh.
    template <typename Call>
    void Tell(Call call) {
        for (std::size_t i = 0; i < observers_.size(); ++i) call(*observers_[i]);
    }
    template <typename Call>
    void TellSpotViews(Call call) {
        for (std::size_t i = 0; i < spotObservers_.size(); ++i) call(*spotObservers_[i]);
    }

    std::unique_ptr<SessionClock> ownClock_;
    std::unique_ptr<FeedCommons> ownCommons_;
    FeedCommons& commons_;
    StreamProcessor processor_{*this};
    ClusterSession session_;
    SpotFilter& filter_;
    SoundAlerts& alerts_;
    std::function<bool(const QString&)> inUse_;
    NeedAlerts needAlerts_;
    LogBook* book_ = nullptr;
    std::vector<FeedObserver*> observers_;
    std::vector<SpotFeedObserver*> spotObservers_;
    FeedPrompter* prompter_ = nullptr;
    bool replaying_ = false;
};
