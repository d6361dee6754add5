/*
 * Converts between stored 0x00BBGGRR colour values and QColor, keeps the picker's palette and
 * names a value from it. The palette is written as 0xRRGGBB literals and byte-swapped into stored
 * order at compile time. ColourName searches it in order and falls back to a hex text.
 */
#include "ColourValue.h"

namespace dialogs {

namespace {

// Swaps the red and blue bytes, so 0xFF6600 becomes 0x0066FF; green stays in place and any top
// byte is dropped.
constexpr std::uint32_t Rgb(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

QColor ToQColor(std::uint32_t value) {
    // The marker becomes a default, invalid QColor; for any other value the top byte is ignored.
    if (value == kAutomaticColour) return {};
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::uint32_t FromQColor(const QColor& colour) {
    // Any invalid QColor maps back to the marker, so the automatic choice survives a round trip
    // through QColor.
    if (!colour.isValid()) return kAutomaticColour;
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

const std::vector<NamedColour>& ColourPalette() {
    // Built once on the first call as a function-local static, so the returned reference stays
    // valid for the rest of the program.
    static const std::vector<NamedColour> palette = {
        {"Black", Rgb(0x000000)},
        {"Brown", Rgb(0x993300)},
        {"Olive Green", Rgb(0x333300)},
        {"Dark Green", Rgb(0x003300)},
        {"Dark Teal", Rgb(0x003366)},
        {"Dark Blue", Rgb(0x000080)},
        {"Indigo", Rgb(0x333399)},
        {"Gray-80%", Rgb(0x333333)},
        {"Dark Red", Rgb(0x800000)},
        {"Orange", Rgb(0xFF6600)},
        {"Dark Yellow", Rgb(0x808000)},
        {"Green", Rgb(0x008000)},
        {"Teal", Rgb(0x008080)},
        {"Blue", Rgb(0x0000FF)},
        {"Blue-Gray", Rgb(0x666699)},
        {"Gray-50%", Rgb(0x808080)},
        {"Red", Rgb(0xFF0000)},
        {"Light Orange", Rgb(0xFF9900)},
        {"Lime", Rgb(0x99CC00)},
        {"Sea Green", Rgb(0x339966)},
        {"Aqua", Rgb(0x33CCCC)},
        {"Light Blue", Rgb(0x3366FF)},
        {"Violet", Rgb(0x800080)},
        {"Gray-40%", Rgb(0x969696)},
        {"Pink", Rgb(0xFF00FF)},
        {"Gold", Rgb(0xFFCC00)},
        {"Yellow", Rgb(0xFFFF00)},
        {"Bright Green", Rgb(0x00FF00)},
        {"Turquoise", Rgb(0x00FFFF)},
        {"Sky Blue", Rgb(0x00CCFF)},
        {"Plum", Rgb(0x993366)},
        {"Gray-25%", Rgb(0xC0C0C0)},
        {"Rose", Rgb(0xFF99CC)},
        {"Tan", Rgb(0xFFCC99)},
        {"Light Yellow", Rgb(0xFFFF99)},
        {"Light Green", Rgb(0xCCFFCC)},
        {"Light Turquoise", Rgb(0xCCFFFF)},
        {"Pale Blue", Rgb(0x99CCFF)},
        {"Lavender", Rgb(0xCC99FF)},
        {"White", Rgb(0xFFFFFF)},
    };
    return palette;
}

QString ColourName(std::uint32_t value) {
    if (value == kAutomaticColour) return QStringLiteral("Automatic");
    for (const NamedColour& named : ColourPalette()) {
        if (named.value == value) return QString::fromLatin1(named.name);
    }
    // A value not in the palette, e.g. 0x00563412, gives red 0x12, green 0x34 and blue 0x56, shown
    // as "#123456".
    return ToQColor(value).name(QColor::HexRgb).toUpper();
}

}  // namespace dialogs
