// The spot relay as the window runs it: the new spots of the merged list that the filter and
// the ignore lists let through go to the relay's clients as "DX de" lines, each once whichever
// nodes brought it (a node's listing is old news and stays behind); announcements too when
// chosen; and what a client sends goes to the connection chosen for it. It follows the
// station settings.
#pragma once

#include <QString>
#include <deque>
#include <mutex>
#include <string>

#include "ClusterFeeds.h"
#include "RelayServer.h"
#include "platform/Messages.h"
#include "station/StationSettings.h"

class SpotRelay : public platform::MessageTarget,
                  private FeedObserver,
                  private ClusterFeedsObserver {
public:
    explicit SpotRelay(ClusterFeeds& feeds);
    ~SpotRelay() override;
    SpotRelay(const SpotRelay&) = delete;
    SpotRelay& operator=(const SpotRelay&) = delete;

    // Starts, restarts or stops the server as the settings say. Empty, or why the relay
    // could not start ("The spot relay could not listen on ...").
    QString Apply(const station::StationSettings& settings);
    RelayServer& Server() { return server_; }
    bool Running() const { return server_.Running(); }

    // How many announcements are remembered to tell a repeat from another node.
    static constexpr std::size_t kRecentAnnouncements = 64;

private:
    enum : unsigned { WM_RELAY_LINE = platform::WM_APP_PRIVATE + 1 };
    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // FeedObserver (every connection)
    void NewSpotsListed(std::span<const DxSpot* const> spots) override;
    void AnnouncementListed(std::string_view line) override;
    // ClusterFeedsObserver
    void FeedAdded(ClusterFeed& feed) override { feed.AddObserver(this); }
    void FeedRemoved(ClusterFeed& feed) override { feed.RemoveObserver(this); }

    ClusterFeeds& feeds_;
    RelayServer server_;
    bool announcements_ = false;
    QString forwardTo_;
    std::string address_;
    int port_ = 0;
    std::deque<std::string> recentAnnouncements_;
    std::string batch_;  // reused for each hand-over

    // Client lines on their way from the server's worker.
    std::mutex lock_;
    std::deque<std::string> lines_;
};
