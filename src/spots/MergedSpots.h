// The one spot list of all cluster connections: each connection's stream processing fills
// it, and the views (the Spots table, the relay, ...) observe it here. A spot that a second
// node brings again is listed once: same DX call and spotter, frequencies within 1 kHz and
// times within 2 minutes make one spot, which then names both nodes as its sources. It also
// keeps the ignore lists that every source shares.
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "IgnoreLists.h"
#include "RepeatIndex.h"
#include "SpotFeed.h"

class MergedSpots : public SpotFeed {
public:
    MergedSpots();
    ~MergedSpots() override;
    MergedSpots(const MergedSpots&) = delete;
    MergedSpots& operator=(const MergedSpots&) = delete;

    // The list the connections' stream processing appends to and trims.
    SpotList& List() { return list_; }

    // A connection's feed joins: what it tells its views about the list is taken up here and
    // passed on. `node` names the node the feed talks to at the time.
    void AddSource(SpotFeed& feed, std::function<QString()> node);
    void RemoveSource(SpotFeed& feed);
    std::size_t SourceCount() const { return sources_.size(); }

    // Whether `spot`, about to be listed from `node`, is listed from another node already;
    // the listed one then names `node` among its sources.
    bool Repeats(const DxSpot& spot, const QString& node);

    // Reads the stored ignore lists (at start and after the filter dialogs); the views are
    // told when they changed. True when they did.
    bool LoadIgnoreLists();

    // SpotFeed
    const SpotList& Spots() const override { return list_; }
    void ClearSpotList() override;
    void RefillSpots() override;
    void AddSpotObserver(SpotFeedObserver* observer) override;
    void RemoveSpotObserver(SpotFeedObserver* observer) override;
    std::uint16_t SourcesOf(std::size_t spot) const override;
    QString SourceNames(std::uint16_t sources) const override;
    const IgnoreLists* Ignored() const override { return &ignored_; }
    bool SetIgnoreLists(const IgnoreLists& lists) override;

    // The bit of a node's name among the sources; 0 for no name, and for names beyond the
    // sixteen a spot can tell apart.
    std::uint16_t SourceBit(const QString& node);

    // Seconds on a clock of the caller's (tests move it by hand).
    void SetClock(std::function<std::uint32_t()> seconds) { clock_ = std::move(seconds); }

    static constexpr int kRepeatMinutes = 2;
    static constexpr int kRepeatHundredthsOfKHz = 100;
    // Spot times carry no date: spots that arrived this far apart are never one.
    static constexpr std::uint32_t kLongestRepeatSeconds = 12 * 3600;

private:
    class Source;
    void Appended(const Source& source, const SpotList& list);
    void Reordered(const Source& source, const SpotList& spots, std::size_t from);
    void Dropped(std::size_t count);
    void Cleared();
    void Forget();
    std::uint32_t Now() const;
    template <typename Call>
    void TellViews(Call call) {
        for (std::size_t i = 0; i < views_.size(); ++i) call(*views_[i]);
    }

    SpotList list_;
    // Per spot of the list taken so far, in list order: the bits of its nodes.
    std::deque<std::uint16_t> spotSources_;
    // The number (counted from the first spot ever taken, wrapping) of the list's first spot.
    std::uint32_t base_ = 0;
    std::vector<QString> nodeNames_;  // bit i names nodeNames_[i]
    RepeatIndex index_;
    IgnoreLists ignored_;
    std::vector<std::unique_ptr<Source>> sources_;
    std::vector<SpotFeedObserver*> views_;
    std::function<std::uint32_t()> clock_;
};
