// The LogBook key through LogBookSettings: every value comes back as it was stored, nothing
// else is written, and an empty file gives the defaults (no logs).
#include <gtest/gtest.h>

#include "logbook/LogBookSettings.h"
#include "support/SettingsTable.h"

namespace {

QString Rgb(int r, int g, int b) { return QString::number(r | g << 8 | b << 16); }

TEST(LogBookSettingsFile, EveryValueMakesTheRoundTrip) {
    SettingRows rows = {
        {kLogBookKey, "File1", "/logs/home.adi", {}},
        {kLogBookKey, "File2", "/logs/portable.adi", {}},
        {kLogBookKey, "Confirmations", "4", "3"},
        {kLogBookKey, "LotwFile", "/data/lotw-user-activity.csv", ""},
    };
    // New and new band sound and notify; the light row colours, red to grey.
    const char* stems[] = {"New", "NewBand", "NewMode", "NewSlot", "Unconf", "Wkd"};
    const QString alerts[] = {"5", "5", "0", "0", "0", "0"};
    const QString colours[] = {Rgb(255, 140, 140), Rgb(255, 190, 110), Rgb(200, 170, 255),
                               Rgb(140, 200, 255), Rgb(170, 225, 170), Rgb(200, 200, 200)};
    for (int i = 0; i < 6; ++i) {
        rows.push_back({kLogBookKey, QStringLiteral("Alert") + stems[i], "2", alerts[i]});
        rows.push_back({kLogBookKey, QStringLiteral("Color") + stems[i],
                        QString::number(0x010203 + i), colours[i]});
    }
    LogBookSettings s;
    auto load = [&] { s = LogBookSettings::Load(); };
    auto save = [&] { EXPECT_TRUE(s.Save()); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);
}

}  // namespace
