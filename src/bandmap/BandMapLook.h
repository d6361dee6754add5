// The colours of a band map, taken from the table colours the user chose: the scale and the
// labels in the table's text colour on its background, a colour per mode group (CW, phone,
// data) for each spot's mark, bar and leader line, a fill for spots the log needs, and the
// fading of old spots. Mode hues are lighter on a dark background, so they stay readable.
#pragma once

#include <QColor>

#include "SpotNeeds.h"
#include "spots/SpotDetails.h"
#include "spots/TableAppearance.h"

class BandMapLook {
public:
    enum class ModeColour { Cw, Phone, Data, Other };
    static ModeColour ColourGroupOf(SpotMode mode);

    explicit BandMapLook(const TableAppearance& appearance = {});

    QColor Background() const { return background_; }
    QColor Text() const { return text_; }
    QColor Selection() const { return selection_; }
    // Scale lines and tick texts: the text colour, a little softer.
    QColor Scale() const;
    bool Dark() const { return dark_; }
    QColor Mode(SpotMode mode) const;
    // The box fill for a need; the background for NotNeeded.
    QColor NeedFill(SpotNeed need) const;
    // A colour faded by the share of its lifetime a spot has used: fully drawn when new, a
    // third of it at the end of its life.
    static QColor Faded(QColor colour, double ageShare);

private:
    QColor background_;
    QColor text_;
    QColor selection_;
    bool dark_ = false;
};
