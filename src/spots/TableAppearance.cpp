/*
 * Reads and writes the spots tables' three colours and their font under the cluster registry key,
 * and applies them to a table view. Colours are kept as 0x00BBGGRR DWORDs, converted by
 * DwordFromColor and ColorFromDword. The font is one "face,size" string that ReadTableFont splits.
 * ReadTableAppearance merges stored values over palette defaults, and ApplyTableAppearanceTo turns
 * the result into the view's font and palette.
 */
#include "TableAppearance.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <cstdlib>

#include "dialogs/FontChoice.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace {
// Stored in place of a colour, this value makes ColorFromDword return the default it is given.
constexpr std::uint32_t kAutomaticColor = 0xFF000000;
constexpr std::uint32_t kDefaultSelection = 0x5C5CF0;
// The longest GridFont value read back; StoreTableFont cuts what it writes to the same length.
constexpr int kLongestFontValue = 199;
constexpr int kLongestFace = 31;
// The order matches TableColourValues and the indexes used in ReadTableAppearance: background,
// text, selection.
const QString kColourValues[] = {QStringLiteral("GridBackColor"), QStringLiteral("GridTextColor"),
                                 QStringLiteral("GridSelectColor")};
const QString kGridFont = QStringLiteral("GridFont");

std::uint32_t DwordFromColor(const QColor& c) {
    // Red goes to the low byte and blue to the third, and alpha is dropped: red 0x11, green 0x22,
    // blue 0x33 gives 0x00332211.
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}
}  // namespace

TableColourValues DefaultTableColours(const QPalette& system) {
    return {DwordFromColor(system.color(QPalette::Active, QPalette::Base)),
            DwordFromColor(system.color(QPalette::Active, QPalette::Text)), kDefaultSelection};
}

TableColourValues LoadTableColours(const QPalette& system) {
    TableColourValues colours = DefaultTableColours(system);
    auto key = platform::RegistryKey::Open(platform::kClusterKey);
    if (!key) return colours;
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (auto v = key->ReadDword(kColourValues[i])) colours[i] = *v;
    return colours;
}

bool StoreTableColours(const TableColourValues& colours) {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    if (!key) return false;
    bool stored = true;
    for (std::size_t i = 0; i < colours.size(); ++i)
        stored = key->WriteDword(kColourValues[i], colours[i]) && stored;
    return stored;
}

std::optional<TableFont> ReadTableFont() {
    auto key = platform::RegistryKey::Open(platform::kClusterKey);
    if (!key) return std::nullopt;
    const auto font = key->ReadString(kGridFont, kLongestFontValue);
    if (!font) return std::nullopt;
    const qsizetype comma = font->indexOf(QLatin1Char(','));
    if (comma < 0) return std::nullopt;
    // Splits at the first comma only, so "Tahoma, 9" gives "Tahoma" and "9", and any later commas
    // stay in the size text.
    return TableFont{font->left(comma).trimmed(), font->mid(comma + 1).trimmed()};
}

bool StoreTableFont(const QString& faceText, const QString& sizeText) {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    if (!key) return false;
    // The face is cut before the comma is added, so a long face cannot push the size out of the
    // value; only a very long size text meets the 199 limit.
    const QString value = faceText.left(kLongestFace) + QLatin1Char(',') + sizeText;
    return key->WriteString(kGridFont, value.left(kLongestFontValue));
}

QColor ColorFromDword(std::uint32_t value, const QColor& automatic) {
    // Apart from the exact marker, any bits above the blue byte are ignored.
    if (value == kAutomaticColor) return automatic;
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

int FontHeightForPoints(long long points, int dpi) {
    // The preview's own sum, size limits included: a size typed with twenty digits must
    // neither overflow nor show anything other than what the dialog showed.
    return dialogs::FontChoice::PreviewHeight(points, dpi);
}

TableAppearance ReadTableAppearance(const QPalette& system) {
    TableAppearance a;
    a.background = system.color(QPalette::Active, QPalette::Base);
    a.text = system.color(QPalette::Active, QPalette::Text);
    // The default selection is not the marker, so the empty fallback colour is not returned here.
    a.selection = ColorFromDword(kDefaultSelection, QColor());
    auto key = platform::RegistryKey::Open(platform::kClusterKey);
    if (!key) return a;
    // A stored automatic marker keeps the palette colour for background and text, and the built-in
    // colour for the selection.
    if (auto v = key->ReadDword(kColourValues[0])) a.background = ColorFromDword(*v, a.background);
    if (auto v = key->ReadDword(kColourValues[1])) a.text = ColorFromDword(*v, a.text);
    if (auto v = key->ReadDword(kColourValues[2])) a.selection = ColorFromDword(*v, a.selection);
    if (auto font = ReadTableFont()) {
        a.face = font->face;
        a.sizeText = font->sizeText;
    }
    return a;
}

void ApplyTableAppearanceTo(QTableView* table, int dpi) {
    // Uses the application palette, not the table's, so the defaults follow the system colours.
    const TableAppearance a = ReadTableAppearance(QGuiApplication::palette());
    QFont font(a.face.left(kLongestFace));
    const int height = FontHeightForPoints(platform::IntegerValue(a.sizeText), dpi);
    // A height of 0 leaves the font's own size; otherwise the negative character height becomes a
    // positive pixel size.
    if (height != 0) font.setPixelSize(std::abs(height));
    table->setFont(font);
    table->horizontalHeader()->setFont(font);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, a.background);
    palette.setColor(QPalette::Text, a.text);
    palette.setColor(QPalette::Highlight, a.selection);
    palette.setColor(QPalette::HighlightedText,
                     QGuiApplication::palette().color(QPalette::HighlightedText));
    table->setPalette(palette);
}
