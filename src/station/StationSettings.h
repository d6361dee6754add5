// The station settings: rig control through rigctld, desktop notifications, and the spot
// relay for logging programs.
#pragma once

#include <QString>

namespace station {

struct StationSettings {
    bool rigControl = false;
    QString rigHost = QStringLiteral("127.0.0.1");
    int rigPort = 4532;
    bool pollFrequency = false;  // show the radio's frequency, asked once a second
    // A spot that names no mode leaves the radio's mode as it is, instead of the band plan's.
    bool keepRadioMode = false;
    bool desktopNotifications = true;
    // The spot relay: off until the user turns it on; on this machine only unless the user
    // types another address; client lines go nowhere unless a cluster is named.
    bool spotRelay = false;
    QString spotRelayAddress = QStringLiteral("127.0.0.1");
    int spotRelayPort = 7373;
    bool spotRelayAnnouncements = false;
    QString spotRelayForward;  // the cluster client lines go to; empty: none

    bool operator==(const StationSettings&) const = default;

    // SOFTWARE\Orvale\Station; missing values give the defaults above.
    static StationSettings Load();
    bool Save() const;
};

inline const QString kStationKey = QStringLiteral("SOFTWARE\\Orvale\\Station");

}  // namespace station
