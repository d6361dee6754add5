// The stored colours and font of the spots table, read with their defaults.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <cstdint>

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

// A stored 0x00BBGGRR colour; the colour picker's "automatic" marker gives `automatic`.
QColor ColorFromDword(std::uint32_t value, const QColor& automatic);

// The font height in pixels for a size in points: negative (a character height),
// -(points x dpi / 72) rounded half away from zero; 0 lets the platform choose.
int FontHeightForPoints(long long points, int dpi);
