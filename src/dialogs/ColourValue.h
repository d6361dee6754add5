// Colour values as the settings store them (0x00BBGGRR, 0xFF000000 for "automatic") and the
// colour picker's palette of named colours.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

namespace dialogs {

inline constexpr std::uint32_t kAutomaticColour = 0xFF000000u;

// Red in the lowest byte; the automatic marker gives an invalid QColor.
QColor ToQColor(std::uint32_t value);
std::uint32_t FromQColor(const QColor& colour);

struct NamedColour {
    const char* name;
    std::uint32_t value;  // 0x00BBGGRR
};

// The picker's palette: 40 named colours in rows of eight, dark to light.
const std::vector<NamedColour>& ColourPalette();

// The palette name of a value, "Automatic", or "#RRGGBB" for colours without a name.
QString ColourName(std::uint32_t value);

}  // namespace dialogs
