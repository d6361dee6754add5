// The window's cluster connections: the first feed, made with the set and kept for its whole
// life, and one more feed for each further connection the user opens. They share one spot
// filter, one set of alerts and one voice, and the merged spot list (FeedCommons). With a
// single connection the first feed alone works, exactly as a connection on its own.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "ClusterFeed.h"
#include "FeedCommons.h"

// What a view of the set is told: connections come and go. Every call comes on the
// user-interface thread.
class ClusterFeedsObserver {
public:
    virtual ~ClusterFeedsObserver() = default;
    virtual void FeedAdded(ClusterFeed& /*feed*/) {}
    // Said before the feed goes.
    virtual void FeedRemoved(ClusterFeed& /*feed*/) {}
};

class ClusterFeeds {
public:
    ClusterFeeds();
    ~ClusterFeeds();
    ClusterFeeds(const ClusterFeeds&) = delete;
    ClusterFeeds& operator=(const ClusterFeeds&) = delete;

    ClusterFeed& First() const { return *feeds_.front(); }
    std::size_t Count() const { return feeds_.size(); }
    ClusterFeed& At(std::size_t index) const { return *feeds_[index]; }
    // -1 when the feed is none of the set's.
    int IndexOf(const ClusterFeed* feed) const;

    // The feed a connection to the cluster `name` is to be made on: nullptr when a feed of
    // the set is connected, connecting or waiting to reconnect there already. Otherwise the
    // closed feed that last talked to that cluster, else the first feed when nothing at all
    // is connected (one connection at a time works as it always did), else a new feed.
    ClusterFeed* FeedFor(const QString& name);
    // A closed feed other than the first goes; false for the first one and for a busy one.
    bool Remove(ClusterFeed& feed);

    // Whether a feed other than `except` is connected, connecting or waiting to reconnect to
    // the cluster `name`.
    bool InUse(const QString& name, const ClusterFeed* except = nullptr) const;
    std::size_t ConnectedCount() const;
    std::size_t ConnectingCount() const;
    // Connected, connecting or waiting to reconnect.
    static bool Busy(const ClusterFeed& feed);
    bool AnyBusy() const;

    FeedCommons& Commons() { return commons_; }
    MergedSpots& Spots() { return commons_.spots; }

    // For every feed: settings, filter and alert settings, the built-in sounds.
    void ApplySettings(const ClusterSettings& settings);
    void LoadFilterSettings();
    void LoadAlertSettings();
    bool LoadBuiltinSounds();
    // The operator's logs, for every feed (those made later too); outlives the set.
    void SetLogBook(LogBook* book);
    // Ends the voice speaker within a bounded wait.
    void Shutdown();

    void AddObserver(ClusterFeedsObserver* observer);
    void RemoveObserver(ClusterFeedsObserver* observer);

private:
    ClusterFeed& Add();

    // Declared first: outlives the feeds that share it.
    FeedCommons commons_;
    std::vector<std::unique_ptr<ClusterFeed>> feeds_;
    std::vector<ClusterFeedsObserver*> observers_;
    ClusterSettings settings_;
    bool settingsApplied_ = false;
    LogBook* book_ = nullptr;
};
