// Where spot views get their spots: a list in arrival order that a feed owns and fills, and
// the notices that tell the views (the Spots table, later others) what changed in it.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

#include "DxSpot.h"

class IgnoreLists;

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
    // A listed spot (its place in the list) came from one more node as well: its sources
    // changed.
    virtual void SpotSourcesChanged(std::size_t /*spot*/) {}
    // The ignore lists changed: a view hides what they name from now on.
    virtual void IgnoreListsChanged() {}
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

    // The nodes a listed spot came from, a bit each; 0 when the feed does not tell.
    virtual std::uint16_t SourcesOf(std::size_t /*spot*/) const { return 0; }
    // The names of the nodes of such bits, in the order they were first seen ("A, B").
    virtual QString SourceNames(std::uint16_t /*sources*/) const { return {}; }
    // The ignore lists every source shares; nullptr when the feed keeps none.
    virtual const IgnoreLists* Ignored() const { return nullptr; }
    // Stores new ignore lists and tells the views; false when they could not be stored (the
    // lists apply all the same).
    virtual bool SetIgnoreLists(const IgnoreLists& /*lists*/) { return false; }
};
