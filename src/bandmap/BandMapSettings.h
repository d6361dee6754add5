// What the band maps keep between runs: the spot lifetime (shared by every map) and, per map
// window, its place and size, its zoom and whether it follows the radio's band.
#pragma once

#include <QByteArray>
#include <QString>

struct BandMapSettings {
    static constexpr int kLongestLifetimeMinutes = 24 * 60;

    int lifetimeMinutes = 30;  // 0: spots never leave by age
    // Per window (`slot` 0 or 1).
    QByteArray geometry;   // QWidget::saveGeometry; empty when none is stored
    double kHzPerRow = 0;  // the zoom; 0: the whole band
    bool followRadioBand = false;

    // SOFTWARE\Orvale\BandMap; missing or unreadable values give the defaults above.
    static BandMapSettings Load(int slot);
    bool Save(int slot) const;
    static bool SaveLifetime(int minutes);
};

inline const QString kBandMapKey = QStringLiteral("SOFTWARE\\Orvale\\BandMap");
