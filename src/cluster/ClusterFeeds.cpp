/*
 * Keeps the window's connections together, all made on the one FeedCommons the set owns. The first
 * feed is made by the constructor and can never be removed, so First() always has a feed. FeedFor
 * picks or makes the feed for a new connection. Add wires each new feed with the in-use check, the
 * last applied settings and the log book, and only then tells the views. Remove tells the views
 * before the feed is destroyed.
 */
#include "ClusterFeeds.h"

#include <algorithm>

ClusterFeeds::ClusterFeeds() { Add(); }

ClusterFeeds::~ClusterFeeds() {
    // The views go before the feeds; the feeds before what they share.
    observers_.clear();
    feeds_.clear();
    // Feeds made on shared commons leave the alerts running in their destructors, so the set ends
    // them here, after the last feed is gone.
    commons_.alerts.Shutdown();
}

int ClusterFeeds::IndexOf(const ClusterFeed* feed) const {
    for (std::size_t i = 0; i < feeds_.size(); ++i)
        if (feeds_[i].get() == feed) return static_cast<int>(i);
    return -1;
}

bool ClusterFeeds::Busy(const ClusterFeed& feed) {
    const ClusterSession& session = feed.Session();
    // A feed waiting to reconnect counts as busy too, so it is neither handed out by FeedFor nor
    // removed.
    return session.IsBusy() || session.GetState() == ClusterSession::State::WaitingToReconnect;
}

bool ClusterFeeds::AnyBusy() const {
    return std::any_of(feeds_.begin(), feeds_.end(), [](const auto& f) { return Busy(*f); });
}

bool ClusterFeeds::InUse(const QString& name, const ClusterFeed* except) const {
    return std::any_of(feeds_.begin(), feeds_.end(), [&](const auto& f) {
        // `except` leaves out the asking feed, so a feed moving on to a fallback cluster does not
        // find itself using it.
        return f.get() != except && Busy(*f) && f->Session().ClusterName() == name;
    });
}

std::size_t ClusterFeeds::ConnectedCount() const {
    return static_cast<std::size_t>(std::count_if(
        feeds_.begin(), feeds_.end(), [](const auto& f) { return f->Session().IsConnected(); }));
}

std::size_t ClusterFeeds::ConnectingCount() const {
    return static_cast<std::size_t>(std::count_if(
        feeds_.begin(), feeds_.end(), [](const auto& f) { return f->Session().IsConnecting(); }));
}

ClusterFeed* ClusterFeeds::FeedFor(const QString& name) {
    // The order of the checks decides the case. With feed A connected to X, FeedFor(X) gives
    // nullptr. FeedFor(Y) reuses an idle feed that last talked to Y, else adds a new feed. With
    // nothing busy, the first feed is used whatever cluster it last had.
    if (InUse(name)) return nullptr;
    if (!AnyBusy()) return &First();
    for (const auto& f : feeds_)
        if (!Busy(*f) && f->Session().ClusterName() == name) return f.get();
    return &Add();
}

ClusterFeed& ClusterFeeds::Add() {
    feeds_.push_back(std::make_unique<ClusterFeed>(commons_));
    ClusterFeed& feed = *feeds_.back();
    // The feed lives behind a unique_ptr, so the captured reference stays valid when feeds_ grows.
    feed.SetClusterInUse([this, &feed](const QString& name) { return InUse(name, &feed); });
    // Until ApplySettings has been called once, settings_ holds only defaults, so a feed made
    // earlier is left as it is.
    if (settingsApplied_) feed.ApplySettings(settings_);
    feed.SetLogBook(book_);
    for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->FeedAdded(feed);
    return feed;
}

bool ClusterFeeds::Remove(ClusterFeed& feed) {
    const int index = IndexOf(&feed);
    // Index 0 is the first feed and -1 a feed not in the set; both are refused.
    if (index <= 0 || Busy(feed)) return false;
    for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->FeedRemoved(feed);
    feeds_.erase(feeds_.begin() + index);
    return true;
}

void ClusterFeeds::ApplySettings(const ClusterSettings& settings) {
    settings_ = settings;
    settingsApplied_ = true;
    for (const auto& f : feeds_) f->ApplySettings(settings);
}

// Filter and alerts live in the commons, so loading them through the first feed serves every feed.
// Only the first feed's spot views hear of changed ignore lists.
void ClusterFeeds::LoadFilterSettings() { First().LoadFilterSettings(); }

void ClusterFeeds::LoadAlertSettings() { First().LoadAlertSettings(); }

bool ClusterFeeds::LoadBuiltinSounds() { return First().LoadBuiltinSounds(); }

void ClusterFeeds::Shutdown() { commons_.alerts.Shutdown(); }

void ClusterFeeds::AddObserver(ClusterFeedsObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void ClusterFeeds::RemoveObserver(ClusterFeedsObserver* observer) {
    std::erase(observers_, observer);
}

void ClusterFeeds::SetLogBook(LogBook* book) {
    book_ = book;
    for (const auto& f : feeds_) f->SetLogBook(book);
}
