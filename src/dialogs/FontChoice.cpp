/*
 * Keeps the font dialogs' current face and preview height, and builds the preview font from them.
 * TerminalFont reads and writes the terminal's face and size under the Cluster settings key.
 * Heights are negative pixel counts, converted from point sizes at the display's dpi. PreviewFont
 * applies the height's absolute value to a copy of the starting font, with the chosen face.
 */
#include "FontChoice.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace dialogs {

FontChoice::FontChoice(const QFont& startFont, int dpi)
    : font_(startFont), face_(startFont.family().left(kMaxFaceLength)), dpi_(dpi > 0 ? dpi : 96) {
    if (startFont.pixelSize() > 0) {
        // A font sized in pixels keeps that pixel size as its height.
        height_ = -startFont.pixelSize();
    } else if (startFont.pointSize() > 0) {
        height_ = PreviewHeight(startFont.pointSize(), dpi_);
    } else {
        // With neither size set, the height is -11, which is what 8 points at 96 dpi gives.
        height_ = -11;
    }
}

void FontChoice::SetFace(const QString& face) { face_ = face.left(kMaxFaceLength); }

void FontChoice::SetSizeFromList(const QString& sizeText) {
    // A list entry of 0 gives a height of 0, which PreviewFont treats as keeping the font's own
    // size.
    height_ = PreviewHeight(platform::IntegerValue(sizeText), dpi_);
}

bool FontChoice::SetSizeFromEdit(const QString& sizeText) {
    const long long size = platform::IntegerValue(sizeText);
    if (size <= 0) return false;
    height_ = PreviewHeight(size, dpi_);
    return true;
}

QFont FontChoice::PreviewFont() const {
    QFont font = font_;
    font.setFamily(face_);
    // A height of 0 (a size of 0 picked) leaves the size the font had.
    if (height_ != 0) font.setPixelSize(std::abs(height_));
    return font;
}

int FontChoice::PreviewHeight(long long size, int dpi) {
    // Huge typed sizes must not overflow; nobody reads a million-pixel preview anyway.
    const long long capped = std::clamp<long long>(size, -100000, 100000);
    // The clamp keeps capped * dpi far from the range limit of long long.
    const long long e = capped * dpi;
    const long long quotient = e / 72;
    const long long remainder = e % 72;
    // Size 10 at 96 dpi gives 960: quotient 13, remainder 24, so -13. Size 8 gives 768: remainder
    // 48 is above 35, so -11.
    return static_cast<int>(remainder > 35 ? -quotient - 1 : -quotient);
}

std::uint32_t FontChoice::StoredSize(const QString& sizeText) {
    const long long size = platform::IntegerValue(sizeText);
    // Values above the uint32 range are stored as its maximum.
    if (size < 3) return 5;
    return static_cast<std::uint32_t>(
        std::min<long long>(size, std::numeric_limits<std::uint32_t>::max()));
}

TerminalFont TerminalFont::Load() {
    TerminalFont font;
    if (const auto size = ReadSize()) {
        font.sizeText = QString::number(*size);
    }
    // The face is read with a 64-character limit; a longer stored face leaves "Courier New".
    if (const auto face = ReadFace(64)) font.face = *face;
    return font;
}

std::optional<std::uint32_t> TerminalFont::ReadSize() {
    const auto key = platform::RegistryKey::Open(platform::kClusterKey);
    if (!key) return std::nullopt;
    return key->ReadDword(QStringLiteral("FontSize"));
}

std::optional<QString> TerminalFont::ReadFace(int longestFace) {
    const auto key = platform::RegistryKey::Open(platform::kClusterKey);
    if (!key) return std::nullopt;
    return key->ReadString(QStringLiteral("ScreenFont"), longestFace);
}

bool TerminalFont::Store(const QString& faceText, const QString& sizeText) {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    if (!key) return false;
    // Both writes are attempted even when the first fails; the result is true only when both
    // succeed.
    const bool face =
        key->WriteString(QStringLiteral("ScreenFont"), FontChoice::StoredFace(faceText));
    const bool size = key->WriteDword(QStringLiteral("FontSize"), FontChoice::StoredSize(sizeText));
    return face && size;
}

}  // namespace dialogs
