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
    if (widest <= room) {
        BandMapLayout detailed = Place(sizes, geometry, true);
        if (detailed.moved_ <= brief.moved_) return detailed;
    }
    brief.WidenWhereFree(sizes, geometry);
    return brief;
}

// A label may spread over the columns to its right where nothing is drawn beside it. Boxes
// only grow to the right, and each growth is checked against every box now there, so no two
// boxes come to overlap.
void BandMapLayout::WidenWhereFree(const std::vector<BandMapLabelSize>& sizes,
                                   const BandMapGeometry& geometry) {
    // The labels of each column, top to bottom.
    std::vector<std::vector<std::size_t>> columns(static_cast<std::size_t>(columns_));
    for (std::size_t i = 0; i < labels_.size(); ++i)
        columns[static_cast<std::size_t>(labels_[i].column)].push_back(i);
    const int spacing = std::max(geometry.spacing, 0);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        BandMapLabel& label = labels_[i];
        QRect wide = label.box;
        wide.setWidth(sizes[i].longWidth);
        if (wide.right() > geometry.labelsRight) continue;
        const QRect room = wide.adjusted(0, -spacing, spacing, spacing);
        bool free = true;
        for (int c = label.column + 1; c < columns_ && free; ++c) {
            const auto& below = columns[static_cast<std::size_t>(c)];
            // The first box of that column that ends below the top of the wide one.
            auto it = std::partition_point(below.begin(), below.end(), [&](std::size_t j) {
                return labels_[j].box.bottom() < room.top();
            });
            for (; it != below.end() && labels_[*it].box.top() <= room.bottom() && free; ++it)
                free = !labels_[*it].box.intersects(room);
        }
        if (!free) continue;
        label.box = wide;
        label.detailed = true;
    }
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
        label.detailed = detailed;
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
