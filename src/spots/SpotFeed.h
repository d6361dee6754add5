// Where spot views get their spots: a list in arrival order that a feed owns and fills, and
// the notices that tell the views (the Spots table, later others) what changed in it.
#pragma once

#include <cstddef>

#include "DxSpot.h"

// What a view of the spot list is told. Every call comes on the user-interface thread.
class SpotFeedObserver {
public:
    virtual ~SpotFeedObserver() = default;
    // Every spot of the list that has no row yet gets one; the list stays the feed's.
    virtual void SpotsAppended(const SpotList& /*spots*/) {}
    // The oldest `count` spots have left the list (its length limit); comes before the
    // SpotsAppended of the shortened list.
    virtual void SpotsDropped(std::size_t /*count*/) {}
    // The rows are rewritten from the list in arrival order.
    virtual void SpotsRefilled(const SpotList& /*spots*/) {}
    // Spots of a node's listing went in among the spots by their times: the spots from
    // `from` on are new or have moved; those before stand as they stood. A view that keeps
    // nothing per spot may rewrite its rows.
    virtual void SpotsReordered(const SpotList& spots, std::size_t /*from*/) {
        SpotsRefilled(spots);
    }
    // The list was emptied.
    virtual void SpotListCleared() {}
};

class SpotFeed {
public:
    virtual ~SpotFeed() = default;
    // The spots in arrival order; valid while the feed lives.
    virtual const SpotList& Spots() const = 0;
    // Empties the list; the views are told.
    virtual void ClearSpotList() = 0;
    // The views rewrite their rows from the list in arrival order.
    virtual void RefillSpots() = 0;
    // Views come and go; each is told from its registration on.
    virtual void AddSpotObserver(SpotFeedObserver* observer) = 0;
    virtual void RemoveSpotObserver(SpotFeedObserver* observer) = 0;
};
