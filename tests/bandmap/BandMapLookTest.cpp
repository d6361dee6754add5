// The band map's colours: one per mode group, readable on a light and on a dark table
// background, the log book's colour of each need status as a fill with readable text on it,
// and the fading of old spots.
#include <gtest/gtest.h>

#include "bandmap/BandMapLook.h"
#include "logbook/LogBookSettings.h"

namespace {
TableAppearance Appearance(QColor background, QColor text) {
    TableAppearance a;
    a.background = background;
    a.text = text;
    a.selection = QColor(0xF0, 0x5C, 0x5C);
    return a;
}
// The contrast of two colours as the web's accessibility guidelines reckon it.
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
}  // namespace

TEST(BandMapLook, ModeGroupsHaveTheirOwnColoursReadableOnTheTableBackground) {
    for (const TableAppearance& a : {Appearance(Qt::white, Qt::black),
                                     Appearance(QColor(20, 20, 30), QColor(230, 230, 230))}) {
        const BandMapLook look(a);
        const QColor cw = look.Mode(SpotMode::CW);
        const QColor phone = look.Mode(SpotMode::SSB);
        const QColor data = look.Mode(SpotMode::FT8);
        EXPECT_NE(cw, phone);
        EXPECT_NE(cw, data);
        EXPECT_NE(phone, data);
        EXPECT_EQ(look.Mode(SpotMode::RTTY), data);
        EXPECT_EQ(look.Mode(SpotMode::Digital), data);
        EXPECT_EQ(look.Mode(SpotMode::FM), phone);
        for (SpotMode m : {SpotMode::CW, SpotMode::SSB, SpotMode::FT8, SpotMode::None})
            EXPECT_GE(Contrast(look.Mode(m), look.Background()), 3.0)
                << SpotModeName(m) << " on " << look.Background().name().toStdString();
        EXPECT_EQ(look.Background(), a.background);
        EXPECT_EQ(look.Text(), a.text);
    }
}

TEST(BandMapLook, NeededSpotsAreFilledAndTheirTextStaysReadable) {
    auto colours = LogBookSettings::DefaultColours();
    colours[2] = 0x00400000;    // NEW MODE in a dark blue of the user's choice
    colours[5] = kNoRowColour;  // WKD left without a colour
    for (const TableAppearance& a : {Appearance(Qt::white, Qt::black),
                                     Appearance(QColor(20, 20, 30), QColor(230, 230, 230))}) {
        const BandMapLook look(a, colours);
        EXPECT_EQ(look.NeedFill(NeedStatus::None), look.Background());
        EXPECT_EQ(look.NeedText(NeedStatus::None), look.Text());
        EXPECT_EQ(look.NeedFill(NeedStatus::Worked), look.Background()) << "no colour of its own";
        EXPECT_EQ(look.NeedText(NeedStatus::Worked), look.Text());
        // The colours as the Spots table fills its rows (0x00BBGGRR).
        EXPECT_EQ(look.NeedFill(NeedStatus::New), QColor(255, 140, 140));
        EXPECT_EQ(look.NeedFill(NeedStatus::NewMode), QColor(0, 0, 0x40));
        for (NeedStatus s : {NeedStatus::New, NeedStatus::NewBand, NeedStatus::NewMode,
                             NeedStatus::NewSlot, NeedStatus::Unconfirmed}) {
            EXPECT_NE(look.NeedFill(s), look.Background());
            EXPECT_GE(Contrast(look.NeedFill(s), look.NeedText(s)), 4.5)
                << NeedStatusText(s) << " on " << look.Background().name().toStdString();
        }
        // Without the log book's colours nothing is filled.
        const BandMapLook plain(a);
        EXPECT_EQ(plain.NeedFill(NeedStatus::New), plain.Background());
    }
}

TEST(BandMapLook, OldSpotsFadeToAThird) {
    const QColor c(0, 84, 200);
    EXPECT_EQ(BandMapLook::Faded(c, 0).alpha(), 255);
    EXPECT_NEAR(BandMapLook::Faded(c, 1).alphaF(), 0.35, 0.01);
    EXPECT_NEAR(BandMapLook::Faded(c, 7).alphaF(), 0.35, 0.01) << "never fainter";
    EXPECT_GT(BandMapLook::Faded(c, 0.3).alpha(), BandMapLook::Faded(c, 0.6).alpha());
    EXPECT_EQ(BandMapLook::Faded(c, 0.6).rgb(), c.rgb());
}
