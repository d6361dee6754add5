#include "BandMapLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

int BandMapScale::Height() const {
    return 2 * margin + static_cast<int>(std::ceil((toKHz - fromKHz) * pixelsPerKHz));
}

BandMapLayout BandMapLayout::Of(const std::vector<BandMapLabelSize>& sizes,
                                const BandMapGeometry& geometry) {
    const int room = std::max(geometry.labelsRight - geometry.labelsLeft, 1);
    int widest = 0;
    for (const BandMapLabelSize& size : sizes) widest = std::max(widest, size.longWidth);
    BandMapLayout brief = Place(sizes, geometry, false);
    if (widest > room) return brief;
    BandMapLayout detailed = Place(sizes, geometry, true);
    return detailed.moved_ <= brief.moved_ ? detailed : brief;
}

BandMapLayout BandMapLayout::Place(const std::vector<BandMapLabelSize>& sizes,
                                   const BandMapGeometry& geometry, bool detailed) {
    BandMapLayout layout;
    layout.detailed_ = detailed;
    const int room = std::max(geometry.labelsRight - geometry.labelsLeft, 1);
    const int spacing = std::max(geometry.spacing, 0);
    const int rowHeight = std::max(geometry.rowHeight, 1);
    int widest = 1;
    for (const BandMapLabelSize& size : sizes)
        widest = std::max(widest, detailed ? size.longWidth : size.shortWidth);
    // Every column is as wide as the widest label, so that columns line up.
    const int columnWidth = std::min(widest, room);
    layout.columns_ = std::max(1, (room + spacing) / (columnWidth + spacing));
    std::vector<int> bottom(static_cast<std::size_t>(layout.columns_), INT_MIN / 2);
    int lowest = 0;
    layout.labels_.reserve(sizes.size());
    for (const BandMapLabelSize& size : sizes) {
        BandMapLabel label;
        label.markY = static_cast<int>(std::lround(geometry.scale.Y(size.kHz)));
        const int wanted = std::max(label.markY - rowHeight / 2, 0);
        int column = -1;
        for (int c = 0; c < layout.columns_ && column < 0; ++c)
            if (bottom[static_cast<std::size_t>(c)] + spacing <= wanted) column = c;
        int top = wanted;
        if (column < 0) {
            // No column is free at the frequency: below the column that ends first.
            column =
                static_cast<int>(std::min_element(bottom.begin(), bottom.end()) - bottom.begin());
            top = bottom[static_cast<std::size_t>(column)] + spacing;
            ++layout.moved_;
        }
        const int width = std::min(detailed ? size.longWidth : size.shortWidth, columnWidth);
        label.column = column;
        label.box = QRect(geometry.labelsLeft + column * (columnWidth + spacing), top,
                          std::max(width, 1), rowHeight);
        bottom[static_cast<std::size_t>(column)] = label.box.bottom() + 1;
        lowest = std::max(lowest, label.box.bottom() + 1);
        layout.labels_.push_back(label);
    }
    layout.height_ = std::max(geometry.scale.Height(), lowest + geometry.scale.margin);
    return layout;
}

int BandMapLayout::LabelAt(const QPoint& point) const {
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (labels_[i].box.contains(point)) return static_cast<int>(i);
    return -1;
}
