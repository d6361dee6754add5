// The rows of the spots table with their fill, refill, sort and fold rules, as a Qt table model.
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "CustomCallList.h"
#include "DxSpot.h"
#include "IgnoreLists.h"
#include "NeedJudge.h"
#include "SpotFacts.h"
#include "SpotRow.h"
#include "SpotTableSettings.h"

class CDxccDatabase;
class LotwList;

class SpotTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // DX and KHz come first and always show; the others can be hidden.
    enum Column : int {
        kCallColumn = 0,
        kFrequencyColumn,
        kTimeColumn,
        kBandColumn,
        kModeColumn,
        kCountryColumn,
        kContinentColumn,
        kCqZoneColumn,
        kSpotterColumn,
        kSpotterContinentColumn,
        kCommentColumn,
        kSnrColumn,
        kWpmColumn,
        kSpottersColumn,
        kNeedColumn,
        kLotwColumn,
        kSourceColumn,
        kColumnCount
    };

    explicit SpotTableModel(QObject* parent = nullptr);
    ~SpotTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The prefix database that names each spot's entities. Set before the first spot; a later
    // database looks every listed spot up again.
    void SetDatabase(std::shared_ptr<const CDxccDatabase> database);
    const std::shared_ptr<const CDxccDatabase>& Database() const { return database_; }
    // Rows whose DX call holds an entry of the list are highlighted.
    void SetWatchedCalls(const CustomCallList& calls);
    // The operator's logs: every spot taken from now on gets its need status, and every
    // listed spot gets it anew; null: no log, no statuses.
    void SetNeedIndex(std::shared_ptr<const LogIndex> logIndex);
    // The calls that upload to LoTW (the LoTW column).
    void SetLotwList(std::shared_ptr<const LotwList> list);
    // Row backgrounds by need status (0x00BBGGRR, New first; kNoRowColour: none).
    void SetNeedColours(const std::array<std::uint32_t, kNeedStatusCount>& colours);
    NeedStatus RowNeed(int dataRow) const;
    // Folding and filters; rows already listed are folded and filtered anew when they change.
    void SetSettings(const SpotTableSettings& settings);
    // Spots the ignore lists name are hidden like those the filters keep out (counted with
    // them); the rows are filtered anew. nullptr: nothing is ignored.
    void SetIgnoreLists(const IgnoreLists* lists);
    // The names of the nodes a listed spot (its place in the list) came from, for the Source
    // column; without it the column stays empty.
    void SetSourceNames(std::function<QString(std::size_t spot)> names) {
        sourceNames_ = std::move(names);
    }
    // The Source cell of the row of a listed spot changes: the views repaint it.
    void SpotSourcesChanged(std::size_t spot);
    const SpotTableSettings& Settings() const { return settings_; }
    // Spots the filters keep out of the table.
    std::size_t HiddenSpotCount() const { return hidden_; }

    // Data rows only; the header is not a row here (the grid's row r is data row r - 1).
    // Rows appended by AppendSpotRows count at once, but views learn of them only with
    // AnnounceRows (see RowsPending).
    int DataRowCount() const { return static_cast<int>(rows_.size()); }
    // Tells the views of every row they do not know yet.
    void AnnounceRows();
    const SpotRow& Row(int dataRow) const;
    // The DX call (kCallColumn) or frequency (kFrequencyColumn) text of a row's newest spot,
    // at most kLongestCellText characters; empty for a filler row, a row whose spot left the
    // list, and other columns. Valid until the spot list changes.
    std::string_view RowText(int dataRow, int column) const;
    // A filler row, or a row whose spot left the list: no DX call and no frequency.
    bool RowEmpty(int dataRow) const;
    // What the cell shows; also for columns the view hides.
    QString CellText(int dataRow, int column) const;
    // The call and frequency cells show no more than this many characters (a DX call has at
    // most 14), and sort by them.
    static constexpr std::size_t kLongestCellText = 15;

    // All rows empty, `fillerRows` of them (layout), while no spot has a row.
    void Reset(int fillerRows);
    // Forgets every spot (Clear Table): `fillerRows` empty rows remain.
    void ClearSpots(int fillerRows);
    bool AllRowsEmpty() const { return groups_.empty(); }
    // Grows the table with empty rows; never shrinks it.
    void EnsureDataRows(int count);
    // Gives every new spot of the list a row below the filled block, or folds it into the row
    // of the same DX call, band and mode group; see the .cpp for the rules.
    void AppendSpotRows(const SpotList& spots);
    // Rows in arrival order, empty rows after them; the sort state stays.
    void RefillInArrivalOrder(const SpotList& spots);
    // The spots from `from` on are new or have moved (a node's listing went in among them by
    // time): the table takes them again and folds every row anew; the sort state stays.
    void RetakeSpotsFrom(const SpotList& spots, std::size_t from);
    // The UTC time in seconds since 1970 (tests set their own): what "today" is for the
    // UTC column, and the time of day of lines without one.
    void SetUtcClock(std::function<std::int64_t()> secondsNow) { utcNow_ = std::move(secondsNow); }
    // The oldest `count` spots have left the front of the spot list (its length limit). A row
    // whose newest spot left goes with it, wherever a sort has put it; the views learn of it
    // with the next AnnounceRows (see RowsPending), and the row shows empty cells until then.
    void DropOldestSpots(std::size_t count);

    // Sorts every data row, empty ones included, and remembers column and direction.
    void Sort(int column, bool ascending);
    // A header tap: the sorted column flips its direction, another column sorts ascending.
    void SortByHeaderTap(int column);
    // "Callsign" / "Frequency": always flip the direction, whichever column was sorted.
    void SortByCommand(int column);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }
    // Columns whose title mentions "freq", "khz" or "utc" sort by number, and the counts.
    bool IsNumericColumn(int column) const;

    static QString ColumnTitle(int column);
    // What a column holds, for tool tips and the column menu.
    static QString ColumnDescription(int column);

signals:
    // AppendSpotRows added rows that views do not know of yet; call AnnounceRows soon.
    void RowsPending();
    // The number of spots the filters hide changed.
    void HiddenSpotsChanged();

private:
    static constexpr std::uint32_t kEmptyRow = UINT32_MAX;
    // In groupOf_: a spot the filters keep out.
    static constexpr std::uint32_t kHiddenSpot = UINT32_MAX - 1;

    void Consume(const SpotList& spots);
    void Place(std::uint32_t spot);
    bool Passes(const SpotFacts& facts) const;
    bool Ignored(std::uint32_t spot) const;
    // `key`: the band and mode group (FoldKey in the .cpp).
    std::uint32_t FindFold(std::string_view call, int key) const;
    void RememberFold(std::uint32_t group);
    void Fold(std::uint32_t group, std::uint32_t spot);
    void NewRow(std::uint32_t spot);
    void Refold();
    void ForgetSpots();
    void FindFirstEmptyFrom(std::size_t from);
    void RemoveGoneRows();
    void CompactGroups();
    // A spot's place in the list, from its number.
    std::size_t Offset(std::uint32_t spot) const {
        return static_cast<std::uint32_t>(spot - base_);
    }
    bool Listed(std::uint32_t spot) const {
        return spot != SpotRow::kNoSpot && Offset(spot) < facts_.size();
    }
    bool Gone(std::uint32_t group) const { return group != kEmptyRow && gone_[group] != 0; }
    // A group's call or frequency text, read from its newest spot while that is listed.
    std::string_view GroupText(std::uint32_t group, int column) const;
    std::string_view SpotText(std::uint32_t spot, int column) const;
    void OrderRows(int column, bool ascending);
    void EmitRowChanged(std::size_t row);
    bool IsWatched(std::string_view call) const;
    std::int64_t NowSeconds() const;
    int MinuteNow() const;
    int Today() const;
    // Whether a spot lies within foldMinutes of a row's newest spot.
    bool WithinFoldWindow(const SpotFacts& row, const SpotFacts& spot) const;
    std::uint32_t Seconds() const;
    QString EntityName(std::uint16_t entity) const;
    QString EntityContinent(std::uint16_t entity) const;

    void JudgeListedSpots();
    // A spot's need as the facts keep it: the status, and a mark while a dupe is not yet
    // told from nothing (resolved when the row is shown, or at once when the filter asks).
    std::uint8_t JudgeSpot(const SpotFacts& facts, std::string_view call) const;
    bool DupesMatter() const;
    QVariant NeedBackground(int dataRow, bool text) const;

    const SpotList* spots_ = nullptr;
    std::shared_ptr<const CDxccDatabase> database_;
    NeedJudge judge_;
    std::shared_ptr<const LotwList> lotw_;
    std::array<std::uint32_t, kNeedStatusCount> needColours_{};
    // Continent bit of each record of the database.
    std::vector<std::uint32_t> continentBits_;
    // Spots are numbered in arrival order (the count wraps around; only differences are
    // used); this is the number of the list's first spot, and rows name their spot by it, so
    // that dropping the oldest spots renumbers nothing.
    std::uint32_t base_ = 0;
    // One per spot of the list taken so far, in list order.
    std::deque<SpotFacts> facts_;
    // The same: the group each spot went to, or kHiddenSpot.
    std::deque<std::uint32_t> groupOf_;
    // Rows holding spots, in the order their first spot came. A deque: growing never copies
    // the rows that are there.
    std::deque<SpotRow> groups_;
    // Per group: its newest spot left the list (its row is to go).
    std::vector<std::uint8_t> gone_;
    // The table in view order: a group, or kEmptyRow for a filler row.
    std::vector<std::uint32_t> rows_;
    // The view row of each group.
    std::vector<std::uint32_t> placeOf_;
    // Open hash table of group + 1 by DX call and band, for folding. Each slot keeps the
    // hash, so that growing the table never reads the rows again; a group that went leaves
    // a tombstone until the next growth. The table is cut into shards by the hash's top
    // bits, each growing on its own: a growth moves a small part of the entries, never all
    // of them at once (which, at half a million rows, held the window up for tens of ms).
    struct FoldSlot {
        std::uint32_t hash = 0;
        std::uint32_t group = 0;  // group + 1; 0: free
    };
    struct FoldShard {
        std::vector<FoldSlot> table;
        std::size_t count = 0;  // slots in use, tombstones included
        std::size_t tombstones = 0;
    };
    static constexpr std::uint32_t kFoldTombstone = UINT32_MAX;
    static constexpr int kFoldShardBits = 8;
    static std::size_t ShardIndex(std::uint32_t hash) { return hash >> (32 - kFoldShardBits); }
    static void RehashFolds(FoldShard& shard, std::size_t size);
    std::array<FoldShard, 1u << kFoldShardBits> folds_;
    // (group, spotter) pairs of rows that folded more than one spot.
    std::unordered_set<std::uint64_t> spottersSeen_;
    std::size_t hidden_ = 0;
    // Groups whose newest spot left the list: their rows wait for AnnounceRows to go, their
    // places in groups_ for the next compaction.
    std::size_t goneRows_ = 0;
    std::size_t goneGroups_ = 0;
    SpotTableSettings settings_;
    IgnoreLists ignored_;
    std::function<QString(std::size_t)> sourceNames_;
    CustomCallList watched_;
    // How many rows the views know of (rowCount); never more than rows_.
    std::size_t announced_ = 0;
    // Rows before it are all non-empty; it is the first empty row (or the row count).
    std::size_t firstEmpty_ = 0;
    int sortColumn_ = -1;
    bool ascending_ = true;
    // The rows stand in sort order (not in arrival order after a refill).
    bool sorted_ = false;
    std::int64_t clockStart_ = 0;
    std::function<std::int64_t()> utcNow_;
};
