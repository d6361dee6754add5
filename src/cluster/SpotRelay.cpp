#include "SpotRelay.h"

#include <algorithm>

#include "platform/Text.h"

SpotRelay::SpotRelay(ClusterFeeds& feeds)
    : feeds_(feeds), server_([this](const std::string&, const std::string& line) {
          // On the server's worker: handed to the user-interface thread.
          {
              std::lock_guard guard(lock_);
              lines_.push_back(line);
          }
          platform::PostMessage(Handle(), WM_RELAY_LINE);
      }) {
    for (std::size_t i = 0; i < feeds_.Count(); ++i) feeds_.At(i).AddObserver(this);
    feeds_.AddObserver(this);
}

SpotRelay::~SpotRelay() {
    // The worker ends before anything it calls back into goes.
    server_.Stop();
    feeds_.RemoveObserver(this);
    for (std::size_t i = 0; i < feeds_.Count(); ++i) feeds_.At(i).RemoveObserver(this);
}

QString SpotRelay::Apply(const station::StationSettings& settings) {
    announcements_ = settings.spotRelayAnnouncements;
    forwardTo_ = settings.spotRelayForward;
    server_.SetForwarding(!forwardTo_.isEmpty());
    if (!settings.spotRelay) {
        server_.Stop();
        return {};
    }
    const std::string address = platform::ToLatin1String(settings.spotRelayAddress);
    // Clients stay connected when only the announcements or the forwarding changed.
    if (server_.Running() && address == address_ && settings.spotRelayPort == port_) return {};
    address_ = address;
    port_ = settings.spotRelayPort;
    std::string error;
    if (server_.Start(address_, static_cast<unsigned>(port_), &error)) return {};
    return QStringLiteral("The spot relay could not listen on %1:%2: %3")
        .arg(settings.spotRelayAddress)
        .arg(port_)
        .arg(QString::fromLocal8Bit(error.c_str()));
}

// The feeds hand over only live spots: a replayed log's spots are old news to a logging
// program, and so is a node's listing.
void SpotRelay::NewSpotsListed(std::span<const DxSpot* const> spots) {
    if (!server_.HasListeners()) return;
    batch_.clear();
    for (const DxSpot* spot : spots) batch_.append(spot->line).append("\r\n");
    server_.Publish(batch_);
}

void SpotRelay::AnnouncementListed(std::string_view line) {
    if (!announcements_ || !server_.HasListeners()) return;
    // Announcements travel the whole cluster network: two nodes bring each of them.
    if (std::find(recentAnnouncements_.begin(), recentAnnouncements_.end(), line) !=
        recentAnnouncements_.end())
        return;
    recentAnnouncements_.emplace_back(line);
    if (recentAnnouncements_.size() > kRecentAnnouncements) recentAnnouncements_.pop_front();
    std::string text(line);
    text.append("\r\n");
    server_.Publish(text);
}

std::intptr_t SpotRelay::OnMessage(unsigned message, std::uintptr_t, std::intptr_t) {
    if (message != WM_RELAY_LINE) return 0;
    std::deque<std::string> lines;
    {
        std::lock_guard guard(lock_);
        lines.swap(lines_);
    }
    if (forwardTo_.isEmpty()) return 0;
    for (std::size_t i = 0; i < feeds_.Count(); ++i) {
        ClusterSession& session = feeds_.At(i).Session();
        if (session.ClusterName() != forwardTo_ || !session.IsConnected()) continue;
        // A line of a client is never taken for the password the node asked the user for.
        if (session.PasswordPromptPending()) break;
        for (const std::string& line : lines) session.SendCommand(platform::FromLatin1(line));
        break;
    }
    return 0;
}
