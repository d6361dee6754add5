#include "BandMapLook.h"

#include <algorithm>

namespace {
// Per colour group: on a light background, on a dark one.
const QColor kModeColours[][2] = {
    {QColor(0, 84, 200), QColor(110, 170, 255)},    // CW
    {QColor(0, 130, 50), QColor(100, 215, 125)},    // phone
    {QColor(160, 40, 170), QColor(225, 135, 230)},  // data
    {QColor(110, 110, 110), QColor(170, 170, 170)}  // mode unknown
};
const QColor kNeedFills[][2] = {
    {QColor(255, 150, 150), QColor(130, 30, 30)},  // new entity
    {QColor(255, 200, 120), QColor(125, 75, 0)},   // new band
    {QColor(255, 240, 150), QColor(100, 95, 20)},  // new mode
};
constexpr double kFadedShare = 0.35;
}  // namespace

BandMapLook::ModeColour BandMapLook::ColourGroupOf(SpotMode mode) {
    switch (GroupOf(mode)) {
        case SpotModeGroup::CW:
            return ModeColour::Cw;
        case SpotModeGroup::Phone:
            return ModeColour::Phone;
        case SpotModeGroup::FT8:
        case SpotModeGroup::FT4:
        case SpotModeGroup::RTTY:
        case SpotModeGroup::Digital:
            return ModeColour::Data;
        case SpotModeGroup::Unknown:
            break;
    }
    return ModeColour::Other;
}

BandMapLook::BandMapLook(const TableAppearance& appearance)
    : background_(appearance.background.isValid() ? appearance.background : QColor(Qt::white)),
      text_(appearance.text.isValid() ? appearance.text : QColor(Qt::black)),
      selection_(appearance.selection.isValid() ? appearance.selection : QColor(0xF0, 0x5C, 0x5C)) {
    dark_ = background_.lightness() < 128;
}

QColor BandMapLook::Scale() const {
    QColor c = text_;
    c.setAlpha(190);
    return c;
}

QColor BandMapLook::Mode(SpotMode mode) const {
    return kModeColours[static_cast<int>(ColourGroupOf(mode))][dark_ ? 1 : 0];
}

QColor BandMapLook::NeedFill(SpotNeed need) const {
    if (need == SpotNeed::NotNeeded) return background_;
    return kNeedFills[static_cast<int>(need) - 1][dark_ ? 1 : 0];
}

QColor BandMapLook::Faded(QColor colour, double ageShare) {
    const double share = std::clamp(ageShare, 0.0, 1.0);
    colour.setAlphaF(static_cast<float>(colour.alphaF() * (1.0 - (1.0 - kFadedShare) * share)));
    return colour;
}
