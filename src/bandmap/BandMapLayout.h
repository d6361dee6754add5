// Where a band map draws its labels: a pure function of the spots' frequencies and label
// widths and of the map's geometry. Each label sits beside the scale at its frequency; labels
// that would overlap go into further columns beside each other, and where every column is
// taken, below the one that ends first, joined to their frequency by a leader line. No two
// label boxes ever overlap.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

// The frequency scale: which kHz lies at which content y (low frequencies at the top).
struct BandMapScale {
    double fromKHz = 0;
    double toKHz = 1;
    double pixelsPerKHz = 1;
    int margin = 0;  // room above the lowest and below the highest frequency

    double Y(double kHz) const { return margin + (kHz - fromKHz) * pixelsPerKHz; }
    double KHzAt(double y) const { return fromKHz + (y - margin) / pixelsPerKHz; }
    // The content height of the whole band.
    int Height() const;
};

struct BandMapGeometry {
    BandMapScale scale;
    int labelsLeft = 0;  // the columns lie between these x
    int labelsRight = 0;
    int rowHeight = 16;  // of a label box
    int spacing = 2;     // between boxes, and between columns
};

// One spot's label: its frequency and its width with the DX call alone and with the spotter
// and age as well (padding included).
struct BandMapLabelSize {
    double kHz = 0;
    int shortWidth = 0;
    int longWidth = 0;
};

struct BandMapLabel {
    QRect box;
    int markY = 0;  // content y of its frequency on the scale
    int column = 0;
    bool detailed = false;  // the box is wide enough for spotter and age
};

class BandMapLayout {
public:
    BandMapLayout() = default;
    // `sizes` in frequency order, low to high; the labels come back in the same order.
    static BandMapLayout Of(const std::vector<BandMapLabelSize>& sizes,
                            const BandMapGeometry& geometry);

    const std::vector<BandMapLabel>& Labels() const { return labels_; }
    // Every label shows spotter and age: there was room for them without moving more labels
    // away from their frequencies than with the DX calls alone. Otherwise a label shows them
    // where the columns to its right are free beside it.
    bool Detailed() const { return detailed_; }
    int Columns() const { return columns_; }
    // Labels not at their own frequency (moved down for lack of room).
    int Moved() const { return moved_; }
    // The content height: the scale's, or more when moved labels reach below it.
    int Height() const { return height_; }
    // The label whose box holds the point, or -1.
    int LabelAt(const QPoint& point) const;

private:
    static BandMapLayout Place(const std::vector<BandMapLabelSize>& sizes,
                               const BandMapGeometry& geometry, bool detailed);
    void WidenWhereFree(const std::vector<BandMapLabelSize>& sizes,
                        const BandMapGeometry& geometry);

    std::vector<BandMapLabel> labels_;
    bool detailed_ = false;
    int columns_ = 1;
    int moved_ = 0;
    int height_ = 0;
};
