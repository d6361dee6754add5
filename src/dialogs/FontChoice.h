// The font dialogs' choice without widgets: the face and size as typed or picked, the
// preview height they give, and the terminal font's stored values.
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <optional>

namespace dialogs {

class FontChoice {
public:
    static constexpr int kMaxFaceLength = 31;

    // The preview starts as `startFont` (the platform's font) on a display of `dpi` pixels
    // per logical inch.
    FontChoice(const QFont& startFont, int dpi);

    // Cut to 31 characters.
    void SetFace(const QString& face);
    // A size picked from the list always applies; a typed one only when it is above 0.
    void SetSizeFromList(const QString& sizeText);
    bool SetSizeFromEdit(const QString& sizeText);

    const QString& Face() const { return face_; }
    int Height() const { return height_; }
    int Dpi() const { return dpi_; }
    QFont PreviewFont() const;

    // Negative character height in pixels: -(size x dpi / 72), a remainder of 36 or more
    // rounding away from zero (size 8 at 96 dpi gives -11).
    static int PreviewHeight(long long size, int dpi);
    // The stored size: the text's integer value, 5 when it is below 3.
    static std::uint32_t StoredSize(const QString& sizeText);
    static QString StoredFace(const QString& faceText) { return faceText.left(kMaxFaceLength); }

private:
    QFont font_;
    QString face_;
    int height_ = 0;
    int dpi_ = 96;
};

// The terminal's font under the Cluster key: "Courier New" at 8 points unless stored.
struct TerminalFont {
    QString face = QStringLiteral("Courier New");
    QString sizeText = QStringLiteral("8");

    static TerminalFont Load();
    // The stored values as they stand: nullopt when missing, unreadable or (the face)
    // longer than `longestFace` characters.
    static std::optional<std::uint32_t> ReadSize();
    static std::optional<QString> ReadFace(int longestFace);
    // Stores the fields' texts by the rules above; false when the settings could not be
    // written.
    static bool Store(const QString& faceText, const QString& sizeText);
};

}  // namespace dialogs
