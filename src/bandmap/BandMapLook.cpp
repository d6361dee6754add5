/*
 * Turns the user's table colours and the log book's need colours into the band map's drawing
 * colours. Unset table colours fall back to white, black and a red selection. Whether the
 * background is dark picks which column of the mode table is used. Need statuses index a copied
 * array of 0x00BBGGRR values. Mode colours, fills and text colours come from the constructed
 * state, while Faded is a free function of a colour and an age share.
 */
#include "BandMapLook.h"

#include <algorithm>

#include "logbook/LogBookSettings.h"

namespace {
// Per colour group: on a light background, on a dark one.
const QColor kModeColours[][2] = {
    {QColor(0, 84, 200), QColor(110, 170, 255)},    // CW
    {QColor(0, 130, 50), QColor(100, 215, 125)},    // phone
    {QColor(160, 40, 170), QColor(225, 135, 230)},  // data
    {QColor(110, 110, 110), QColor(170, 170, 170)}  // mode unknown
};
// Faded multiplies alpha by 1 - (1 - 0.35) * share, so an opaque colour at half its life gets
// alpha 0.675 and at the end 0.35.
constexpr double kFadedShare = 0.35;
}  // namespace

// FT8, FT4, RTTY and other digital groups share the data colour; Unknown falls through to Other.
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

BandMapLook::BandMapLook(const TableAppearance& appearance,
                         const std::array<std::uint32_t, kNeedStatusCount>& needColours)
    : background_(appearance.background.isValid() ? appearance.background : QColor(Qt::white)),
      text_(appearance.text.isValid() ? appearance.text : QColor(Qt::black)),
      selection_(appearance.selection.isValid() ? appearance.selection : QColor(0xF0, 0x5C, 0x5C)),
      needColours_(needColours) {
    // Below 128 lightness the second, lighter hue of each mode row is used.
    dark_ = background_.lightness() < 128;
}

// Every status set to kNoRowColour makes NeedFill return the background for all of them.
std::array<std::uint32_t, kNeedStatusCount> BandMapLook::NoNeedColours() {
    std::array<std::uint32_t, kNeedStatusCount> none{};
    none.fill(kNoRowColour);
    return none;
}

QColor BandMapLook::Scale() const {
    QColor c = text_;
    c.setAlpha(190);
    return c;
}

QColor BandMapLook::Mode(SpotMode mode) const {
    return kModeColours[static_cast<int>(ColourGroupOf(mode))][dark_ ? 1 : 0];
}

QColor BandMapLook::NeedFill(NeedStatus need) const {
    if (need == NeedStatus::None) return background_;
    // None returns earlier, so New sits at index 0.
    const std::uint32_t value = needColours_[static_cast<std::size_t>(need) - 1];
    // Any bit in the top byte means the status has no colour.
    if (value & 0xFF000000u) return background_;
    // The low byte is red, then green, then blue.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QColor BandMapLook::NeedText(NeedStatus need) const {
    const QColor fill = NeedFill(need);
    // A status colour equal to the background also keeps the table's text colour.
    if (fill == background_) return text_;
    const double luminance = 0.299 * fill.red() + 0.587 * fill.green() + 0.114 * fill.blue();
    // Yellow (255, 255, 0) gives about 226, above 140, so its text is black.
    return luminance > 140 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

QColor BandMapLook::Faded(QColor colour, double ageShare) {
    const double share = std::clamp(ageShare, 0.0, 1.0);
    colour.setAlphaF(static_cast<float>(colour.alphaF() * (1.0 - (1.0 - kFadedShare) * share)));
    return colour;
}
