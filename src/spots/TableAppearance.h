// The stored colours and font of the spots table, read with their defaults.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QTableView>
#include <array>
#include <cstdint>
#include <optional>

struct TableAppearance {
    QColor background;  // data cells
    QColor text;        // data cells
    QColor selection;   // background of the selected row
    QString face = QStringLiteral("Tahoma");
    QString sizeText = QStringLiteral("9");  // points, as stored
};

// Defaults from the system palette and 0x5C5CF0, overridden by GridBackColor,
// GridTextColor, GridSelectColor and GridFont ("face,size") where stored.
TableAppearance ReadTableAppearance(const QPalette& system);

// The tables' colours as the colours dialog shows and stores them (0x00BBGGRR): background,
// text, selection.
using TableColourValues = std::array<std::uint32_t, 3>;
// The system's window background and text colours and 0x5C5CF0.
TableColourValues DefaultTableColours(const QPalette& system);
// The defaults, each replaced by its stored value where one reads.
TableColourValues LoadTableColours(const QPalette& system);
// Writes GridBackColor, GridTextColor, GridSelectColor; false when they could not be written.
bool StoreTableColours(const TableColourValues& colours);

// The stored GridFont split at its first comma, both parts trimmed; nullopt when it is
// missing or holds no comma.
struct TableFont {
    QString face;
    QString sizeText;
};
std::optional<TableFont> ReadTableFont();
// Stores "face,size" as typed; the face is cut to the 31 characters a font name can have,
// and the whole to the 199 characters that are read back. False when it was not written.
bool StoreTableFont(const QString& faceText, const QString& sizeText);

// A stored 0x00BBGGRR colour; the colour picker's "automatic" marker gives `automatic`.
QColor ColorFromDword(std::uint32_t value, const QColor& automatic);

// The font height in pixels for a size in points: negative (a character height),
// -(points x dpi / 72) rounded half away from zero; 0 lets the platform choose. Sizes
// beyond 100,000 points count as 100,000, as in the font dialog's preview.
int FontHeightForPoints(long long points, int dpi);

// Gives a table (cells and header) the stored font and colours; the system's highlighted
// text colour stays. Row heights and column widths are the caller's.
void ApplyTableAppearanceTo(QTableView* table, int dpi);
