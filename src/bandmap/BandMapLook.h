// The colours of a band map, taken from the table colours the user chose: the scale and the
// labels in the table's text colour on its background, a colour per mode group (CW, phone,
// data) for each spot's mark, bar and leader line, the log book's colour of each need status
// as a label's fill, and the fading of old spots. Mode hues are lighter on a dark background,
// so they stay readable.
#pragma once

#include <QColor>
#include <array>
#include <cstdint>

#include "logbook/NeedStatus.h"
#include "spots/SpotDetails.h"
#include "spots/TableAppearance.h"

class BandMapLook {
public:
    enum class ModeColour { Cw, Phone, Data, Other };
    static ModeColour ColourGroupOf(SpotMode mode);

    // `needColours`: the log book's colour of each status (0x00BBGGRR, New first;
    // kNoRowColour: none), as the Spots table fills its rows.
    explicit BandMapLook(
        const TableAppearance& appearance = {},
        const std::array<std::uint32_t, kNeedStatusCount>& needColours = NoNeedColours());
    static std::array<std::uint32_t, kNeedStatusCount> NoNeedColours();

    QColor Background() const { return background_; }
    QColor Text() const { return text_; }
    QColor Selection() const { return selection_; }
    // Scale lines and tick texts: the text colour, a little softer.
    QColor Scale() const;
    bool Dark() const { return dark_; }
    QColor Mode(SpotMode mode) const;
    // The box fill for a status; the background for None and for a status without a colour.
    QColor NeedFill(NeedStatus need) const;
    // The label text on that fill: the table's text colour on the background, else dark or
    // light, whichever reads on the status's colour (as the Spots table does).
    QColor NeedText(NeedStatus need) const;
    // A colour faded by the share of its lifetime a spot has used: fully drawn when new, a
    // third of it at the end of its life.
    static QColor Faded(QColor colour, double ageShare);

private:
    QColor background_;
    QColor text_;
    QColor selection_;
    bool dark_ = false;
    std::array<std::uint32_t, kNeedStatusCount> needColours_;
};
