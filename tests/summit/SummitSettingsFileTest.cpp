// The DX Summit key and the Send page's choices through their structs: every value the
// program writes comes back as it was stored, nothing else is written, and an empty file gives
// the defaults.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/Registry.h"
#include "summit/SendChoices.h"
#include "summit/SummitSearchChoices.h"
#include "summit/SummitSettings.h"
#include "support/SettingsTable.h"
#include "support/TempHome.h"

namespace {

using platform::kClusterKey;
using platform::kSummitKey;

// Each row gives a key, a name, the value written for the round trip and the value expected when
// nothing is stored; for example, UpdateInterval is written as 7 and should load as 3 from an
// empty file.
TEST(SummitSettingsFile, EveryWrittenValueMakesTheRoundTrip) {
    // The connection dialog's values.
    const SettingRows options = {
        {kSummitKey, "Callsign", "Q1ABC", ""},
        {kSummitKey, "UpdateInterval", "7", "3"},
        {kSummitKey, "AccessType", "2", "0"},
        {kSummitKey, "ProxyAddress", "proxy.example", ""},
        {kSummitKey, "ProxyPort", "3128", ""},
        {kSummitKey, "ProxyUser", "op", ""},
        {kSummitKey, "ProxyPassword", "secret", ""},
    };
    // The page's menu switch and the page last connected to.
    const SettingRows autoUpdate = {{kSummitKey, "AutoUpdateSummit", "0", "1"}};
    const SettingRows lastLink = {{kSummitKey, "LastSummitLink", "DX Summit HF", ""}};
    SummitSettings s;
    // Load replaces the whole of `s`, and the save lambdas capture `s` by reference, so each save
    // writes whatever the last load produced.
    auto load = [&] { s = SummitSettings::Load(); };
    // Each group of rows is paired with the save method that should write only those rows, so a
    // save that also touches other names shows up as an extra stored value.
    const std::pair<const SettingRows*, std::function<bool()>> saves[] = {
        {&options, [&] { return s.Save(); }},
        {&autoUpdate, [&] { return s.SaveAutoUpdate(); }},
        {&lastLink, [&] { return s.SaveLastLink(); }},
    };
    for (const auto& [rows, save] : saves) {
        // Failures are labelled with the group's first name: "Callsign", "AutoUpdateSummit" or
        // "LastSummitLink".
        SCOPED_TRACE(rows->front().name.toStdString());
        // Wrapping the save also checks its return value on every call the helpers make.
        auto saved = [&] { EXPECT_TRUE(save()); };
        ExpectRoundTrip(*rows, load, saved);
        ExpectDefaults(*rows, load, saved);
    }

    // The login question remembers the login alone.
    TempHome::ResetSettings();
    s.proxyUser = "op2";
    s.proxyPassword = "pw2";
    EXPECT_TRUE(s.SaveLogin());
    // StoredSettings reports names with a "DXSummit/" prefix.
    EXPECT_EQ(StoredSettings(), (std::map<QString, QString>{{"DXSummit/ProxyUser", "op2"},
                                                            {"DXSummit/ProxyPassword", "pw2"}}));
}

TEST(SummitSettingsFile, AnIntervalOutOfRangeIsStoredAsTheOneInUse) {
    TempHome::ResetSettings();
    // 250 is written directly as a string, so it never passes through SummitSettings.
    platform::RegistryKey::Create(kSummitKey)->WriteString("UpdateInterval", "250");
    const SummitSettings s = SummitSettings::Load();
    // The out-of-range value loads as 3, the same value an empty file gives.
    EXPECT_EQ(s.updateInterval, 3);
    // Save is called on a const struct, and it writes back the value in use ("3"), not the stored
    // "250".
    s.Save();
    EXPECT_EQ(StoredSettings()["DXSummit/UpdateInterval"], "3");
}

TEST(SummitSettingsFile, SendChoicesMakeTheRoundTrip) {
    // These two choices live under the cluster key, not the Summit key.
    const SettingRows rows = {
        {kClusterKey, "SendSpots", "0", "1"},
        {kClusterKey, "SendTarget", "10", "0"},
    };
    SendChoices c;
    auto load = [&] { c = SendChoices::Load(); };
    auto save = [&] { EXPECT_TRUE(c.Save()); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);
}

TEST(SummitSettingsFile, SearchChoicesMakeTheRoundTrip) {
    const SettingRows rows = {
        {kSummitKey, "LastSummitSearchText", "Q1ABC", ""},
        {kSummitKey, "LastSummitSelectedObject", "1", "0"},
        {kSummitKey, "LastSummitSelectedYear", "5", "0"},
        {kSummitKey, "LastSummitSelectedBand", "2", "0"},
        {kSummitKey, "LastSummitSelectedMode", "3", "0"},
        {kSummitKey, "LastSummitSelectedCount", "4", "0"},
    };
    SummitSearchChoices c;
    auto load = [&] { c = SummitSearchChoices::Load(); };
    auto save = [&] { EXPECT_TRUE(c.Save()); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);
}

}  // namespace
