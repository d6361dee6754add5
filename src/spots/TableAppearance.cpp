#include "TableAppearance.h"

#include "platform/Registry.h"
#include "platform/Text.h"

namespace {
constexpr std::uint32_t kAutomaticColor = 0xFF000000;
constexpr std::uint32_t kDefaultSelection = 0x5C5CF0;
constexpr int kLongestFontValue = 199;
}  // namespace

QColor ColorFromDword(std::uint32_t value, const QColor& automatic) {
    if (value == kAutomaticColor) return automatic;
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

int FontHeightForPoints(long long points, int dpi) {
    const long long e = points * dpi;
    const long long height = -(e / 72) - (e % 72 > 35 ? 1 : 0);
    return static_cast<int>(height);
}

TableAppearance ReadTableAppearance(const QPalette& system) {
    TableAppearance a;
    a.background = system.color(QPalette::Active, QPalette::Base);
    a.text = system.color(QPalette::Active, QPalette::Text);
    a.selection = ColorFromDword(kDefaultSelection, QColor());
    auto key = platform::RegistryKey::Open(platform::kClusterKey);
    if (!key) return a;
    if (auto v = key->ReadDword(QStringLiteral("GridBackColor")))
        a.background = ColorFromDword(*v, a.background);
    if (auto v = key->ReadDword(QStringLiteral("GridTextColor")))
        a.text = ColorFromDword(*v, a.text);
    if (auto v = key->ReadDword(QStringLiteral("GridSelectColor")))
        a.selection = ColorFromDword(*v, a.selection);
    if (auto font = key->ReadString(QStringLiteral("GridFont"), kLongestFontValue)) {
        const qsizetype comma = font->indexOf(QLatin1Char(','));
        if (comma >= 0) {
            a.face = font->left(comma).trimmed();
            a.sizeText = font->mid(comma + 1).trimmed();
        }
    }
    return a;
}
