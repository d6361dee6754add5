// The Station key through StationSettings: every value comes back as it was stored, nothing
// else is written, and an empty file gives the defaults.
#include <gtest/gtest.h>

#include "station/StationSettings.h"
#include "support/SettingsTable.h"

namespace {

using station::kStationKey;
using station::StationSettings;

TEST(StationSettingsFile, EveryValueMakesTheRoundTrip) {
    const SettingRows rows = {
        {kStationKey, "RigControl", "1", "0"},
        {kStationKey, "RigHost", "192.168.1.5", "127.0.0.1"},
        {kStationKey, "RigPort", "4533", "4532"},
        {kStationKey, "RigPoll", "1", "0"},
        {kStationKey, "KeepRadioMode", "1", "0"},
        {kStationKey, "DesktopNotifications", "0", "1"},
        {kStationKey, "SpotRelay", "1", "0"},
        {kStationKey, "SpotRelayAddress", "192.168.1.9", "127.0.0.1"},
        {kStationKey, "SpotRelayPort", "7300", "7373"},
        {kStationKey, "SpotRelayAnnouncements", "1", "0"},
        {kStationKey, "SpotRelayForward", "Skimmer", ""},
    };
    StationSettings s;
    auto load = [&] { s = StationSettings::Load(); };
    auto save = [&] { EXPECT_TRUE(s.Save()); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);
}

}  // namespace
