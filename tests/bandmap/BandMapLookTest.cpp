// The band map's colours: one per mode group, readable on a light and on a dark table
// background, a fill for what the log needs, and the fading of old spots.
#include <gtest/gtest.h>

#include "bandmap/BandMapLook.h"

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
    for (const TableAppearance& a : {Appearance(Qt::white, Qt::black),
                                     Appearance(QColor(20, 20, 30), QColor(230, 230, 230))}) {
        const BandMapLook look(a);
        EXPECT_EQ(look.NeedFill(SpotNeed::NotNeeded), look.Background());
        const QColor entity = look.NeedFill(SpotNeed::NewEntity);
        const QColor band = look.NeedFill(SpotNeed::NewBand);
        const QColor mode = look.NeedFill(SpotNeed::NewMode);
        EXPECT_NE(entity, band);
        EXPECT_NE(band, mode);
        for (const QColor& fill : {entity, band, mode}) EXPECT_GE(Contrast(fill, look.Text()), 4.5);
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
