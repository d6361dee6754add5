// The Alerts and Filter keys and the Spots table's values through their structs: every value
// the program writes comes back as it was stored, nothing else is written, and an empty file
// gives the defaults.
#include <gtest/gtest.h>

#include <QPalette>

#include "platform/Registry.h"
#include "spots/AlertSettings.h"
#include "spots/SpotFilterSettings.h"
#include "spots/SpotTableSettings.h"
#include "spots/TableAppearance.h"
#include "support/SettingsTable.h"
#include "support/TempHome.h"

namespace {

using platform::kAlertsKey;
using platform::kClusterKey;
using platform::kFilterKey;

// Each test below drives a load lambda and a save lambda around its rows. Every row pairs a stored
// value with the value an empty file must give, and the struct is the only thing between reading
// and writing.
TEST(SpotSettingsFile, AlertsMakeTheRoundTrip) {
    // Every stored value differs from its default, so a value that is dropped or swapped on the
    // way through shows as a mismatch.
    const SettingRows rows = {
        {kAlertsKey, "DXSpots", "1", "0"},
        {kAlertsKey, "Announces", "0", "1"},
        {kAlertsKey, "WWV", "0", "1"},
        {kAlertsKey, "Sound1", "/snd/spot.wav", ""},
        {kAlertsKey, "Sound2", "/snd/ann.wav", ""},
        {kAlertsKey, "Sound3", "/snd/wwv.wav", ""},
        {kAlertsKey, "EnableSound", "1", "0"},
        {kAlertsKey, "EnableMarker", "1", "0"},
        {kAlertsKey, "Content", "Q1ABC,Q2XYZ", ""},
        {kAlertsKey, "Sound4", "/snd/custom.wav", ""},
    };
    AlertSettings s;
    // Both saves run because each one writes only part of the Alerts key, and the round trip needs
    // every row written back.
    auto save = [&] {
        EXPECT_TRUE(s.SaveSounds());
        EXPECT_TRUE(s.SaveCustom());
    };
    // The whole struct is replaced on each load, so nothing from the previous pass can stand in
    // for a value the read failed to get.
    auto load = [&] { s = ReadAlertSettings(); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);
    // Each dialog writes its own values only.
    TempHome::ResetSettings();
    // After a reset, SaveSounds on a default struct must leave Content absent, and SaveCustom must
    // leave Sound1 absent, even though both write under the same key.
    AlertSettings{}.SaveSounds();
    EXPECT_EQ(StoredSettings().count("DXCluster/Alerts/Content"), 0u);
    TempHome::ResetSettings();
    AlertSettings{}.SaveCustom();
    EXPECT_EQ(StoredSettings().count("DXCluster/Alerts/Sound1"), 0u);
}

TEST(SpotSettingsFile, VoiceMakesTheRoundTripWithTheFolderAsTyped) {
    const SettingRows rows = {
        {kAlertsKey, "Spell", "0", "1"},
        {kAlertsKey, "SpellMode", "2", "0"},
        {kAlertsKey, "UseCustomVoice", "1", "0"},
        {kAlertsKey, "VoiceFolder", "/home/op/voice", ""},
    };
    VoiceSettings s;
    auto load = [&] {
        // The struct is cleared before Load, so each pass starts from defaults rather than from
        // what the previous pass left in it.
        s = {};
        s.Load();
    };
    auto save = [&] { EXPECT_TRUE(s.Save()); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);
    // The speaker's reading ends the folder with '/'.
    StoreChanged(rows);
    // The round trip keeps "/home/op/voice" without a slash, while ReadVoiceSettings hands out
    // "/home/op/voice/".
    EXPECT_EQ(ReadVoiceSettings().voiceFolder, "/home/op/voice/");
}

TEST(SpotSettingsFile, FilterMakesTheRoundTrip) {
    // The Bands dialog's values.
    SettingRows bands;
    // There are 24 band names, each stored as "0" against a default of "1".
    for (const char* band : {"2200m", "630m", "160m", "80m", "60m",    "40m",   "30m",   "20m",
                             "17m",   "15m",  "12m",  "10m", "6m",     "4m",    "2m",    "1.25m",
                             "70cm",  "23cm", "13cm", "3cm", "QO-100", "Other", "Bogus", "Ann"})
        bands.push_back({kFilterKey, band, "0", "1"});
    // The Ranges dialog's, as typed: reversed, with a decimal point; the filter reads the
    // whole kHz in order.
    const SettingRows ranges = {
        {kFilterKey, "Range1", "1", "0"},       {kFilterKey, "Range2", "1", "0"},
        {kFilterKey, "Range3", "0", "0"},       {kFilterKey, "Range1Value", "7100-7000.5", ""},
        {kFilterKey, "Range2Value", "0-0", ""}, {kFilterKey, "Range3Value", "14000-14100", ""},
    };
    SpotFilterSettings s;
    auto load = [&] { s = SpotFilterSettings::Load(); };
    auto save = [&] { EXPECT_TRUE(s.Save()); };
    auto saveRanges = [&] { EXPECT_TRUE(s.SaveRanges()); };
    ExpectRoundTrip(bands, load, save);
    ExpectDefaults(bands, load, save);
    // The ranges are written back through SaveRanges.
    ExpectRoundTrip(ranges, load, saveRanges);
    // "7100-7000.5" reads as 7000 to 7100: the ends are put in order and the .5 is dropped. The
    // round trip above still stores the text exactly as typed.
    EXPECT_TRUE(s.ranges[0].on);
    EXPECT_EQ(s.ranges[0].fromKHz, 7000);
    EXPECT_EQ(s.ranges[0].toKHz, 7100);
    ExpectDefaults(ranges, load, saveRanges);
}

TEST(SpotSettingsFile, SpotsTableMakesTheRoundTrip) {
    const SettingRows rows = {
        {kClusterKey, "SpotsHiddenColumns", "4", "0"},
        {kClusterKey, "SpotsFoldMinutes", "30", "10"},
        {kFilterKey, "DxContinents", "5", "255"},
        {kFilterKey, "SpotterContinents", "8", "255"},
        {kFilterKey, "Modes", "3", "127"},
        {kFilterKey, "Skimmer", "2", "0"},
        {kFilterKey, "SkimmerMinSnr", "4294967291", "10"},  // -5 dB
        {kFilterKey, "NeededOnly", "1", "0"},
        {kFilterKey, "NeededStatuses", "3", "31"},
    };
    // The rows span two keys, Cluster and Filter, and one struct and one Save cover both.
    SpotTableSettings s;
    auto load = [&] { s = SpotTableSettings::Load(); };
    auto save = [&] { EXPECT_TRUE(s.Save()); };
    ExpectRoundTrip(rows, load, save);
    // 4294967291 is 2^32 − 5, so the stored DWORD is read back as the signed value −5.
    EXPECT_EQ(s.skimmerMinimumSnr, -5);
    ExpectDefaults(rows, load, save);

    // The grid-scroll switch has its own reader and writer, outside SpotTableSettings.
    const SettingRows scroll = {{kClusterKey, "DisableGridScroll", "1", "0"}};
    bool off = false;
    auto loadScroll = [&] { off = ReadGridScrollOff(); };
    auto saveScroll = [&] { EXPECT_TRUE(StoreGridScrollOff(off)); };
    ExpectRoundTrip(scroll, loadScroll, saveScroll);
    ExpectDefaults(scroll, loadScroll, saveScroll);
}

TEST(SpotSettingsFile, TableColoursAndFontMakeTheRoundTrip) {
    // The defaults for back and text colours come from this palette, with red in the low byte.
    // Base (0x10, 0x20, 0x30) becomes 0x302010 and Text (0x40, 0x50, 0x60) becomes 0x605040. The
    // select colour's default 0x5C5CF0 does not follow the palette.
    QPalette system;
    system.setColor(QPalette::Active, QPalette::Base, QColor(0x10, 0x20, 0x30));
    system.setColor(QPalette::Active, QPalette::Text, QColor(0x40, 0x50, 0x60));
    const SettingRows rows = {
        {kClusterKey, "GridBackColor", "1", QString::number(0x302010)},
        {kClusterKey, "GridTextColor", "2", QString::number(0x605040)},
        {kClusterKey, "GridSelectColor", "3", QString::number(0x5C5CF0)},
    };
    TableColourValues colours{};
    auto load = [&] { colours = LoadTableColours(system); };
    auto save = [&] { EXPECT_TRUE(StoreTableColours(colours)); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);

    // The font has no default row: when nothing is stored, ReadTableFont gives an empty optional.
    const SettingRows font = {{kClusterKey, "GridFont", "DejaVu Sans,11", {}}};
    std::optional<TableFont> stored;
    auto loadFont = [&] { stored = ReadTableFont(); };
    // saveFont asserts that a font was read, because StoreTableFont takes the face and size text
    // out of it.
    auto saveFont = [&] { ASSERT_TRUE(stored && StoreTableFont(stored->face, stored->sizeText)); };
    ExpectRoundTrip(font, loadFont, saveFont);
    TempHome::ResetSettings();
    EXPECT_FALSE(ReadTableFont());  // nothing stored: the table's own Tahoma 9
    EXPECT_EQ(ReadTableAppearance(system).face, "Tahoma");
}

}  // namespace
