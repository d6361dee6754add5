#include "SpotTableModel.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "BandPlan.h"
#include "SpotTime.h"
#include "TableFilter.h"
#include "TableSortRule.h"
#include "logbook/LogBookSettings.h"
#include "logbook/LotwList.h"
#include "platform/Text.h"
#include "prefix/CDxccDatabase.h"

namespace {

// A cell's text, zero-padded to 16 bytes, as two big-endian numbers: comparing the numbers
// compares the texts by character code, and sorting small contiguous keys beats chasing rows.
struct TextKey {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t row;
};
static_assert(SpotTableModel::kLongestCellText < 16, "a text key ends with a zero byte");

std::uint64_t BigEndian(const char* bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return v;
}

struct NumberKey {
    long long value;
    std::uint32_t row;
};

struct StringKey {
    QString text;
    std::uint32_t row;
};

// A row folds another spot of its DX call and band only while their times lie this close.
// Spot times carry no date: rows older than this (by the table's clock) never fold again.
constexpr std::uint32_t kLongestFoldAgeSeconds = 12 * 3600;

// Spots fold by mode group as well as by band: a station heard in FT8 and in CW on one band
// is two things to work, and two rows.
std::uint8_t FoldGroupOf(SpotMode mode) {
    switch (GroupOf(mode)) {
        case SpotModeGroup::CW:
            return 0;
        case SpotModeGroup::Phone:
            return 1;
        case SpotModeGroup::Unknown:
            return 3;
        default:
            return 2;  // the data modes
    }
}

// The band and mode group as one number.
int FoldKey(int band, std::uint8_t group) { return (band + 1) * 4 + group; }

std::uint32_t FoldHash(std::string_view call, int key) {
    std::uint64_t h = 14695981039346656037ull ^ static_cast<std::uint64_t>(key);
    for (unsigned char c : call) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 31));
}

int MinutesApart(int a, int b) {
    const int d = std::abs(a - b) % (24 * 60);
    return std::min(d, 24 * 60 - d);
}

// In SpotFacts::need: the spot's slot is confirmed, and whether this very call was worked
// there (WKD) is asked only when it matters.
constexpr std::uint8_t kDupeUnchecked = 0x80;

const QColor kWatchedBackground(255, 236, 139);
const QColor kWatchedText(0, 0, 0);

}  // namespace

SpotTableModel::SpotTableModel(QObject* parent) : QAbstractTableModel(parent) {
    needColours_.fill(kNoRowColour);
    clockStart_ = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
}

SpotTableModel::~SpotTableModel() = default;

int SpotTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(announced_);
}

int SpotTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

const SpotRow& SpotTableModel::Row(int dataRow) const {
    static const SpotRow empty;
    const std::uint32_t group = rows_[static_cast<std::size_t>(dataRow)];
    return group == kEmptyRow ? empty : groups_[group];
}

QString SpotTableModel::EntityName(std::uint16_t entity) const {
    const DxccInfo* info = database_ ? database_->Info(entity) : nullptr;
    if (!info) return {};
    return platform::Trim(info->country);
}

QString SpotTableModel::EntityContinent(std::uint16_t entity) const {
    const DxccInfo* info = database_ ? database_->Info(entity) : nullptr;
    return info ? info->continent : QString();
}

std::string_view SpotTableModel::SpotText(std::uint32_t spot, int column) const {
    // A spot that left the list is never read: its row shows nothing until it goes.
    if (!spots_ || !Listed(spot) || Offset(spot) >= spots_->size()) return {};
    const DxSpot& s = (*spots_)[Offset(spot)];
    const std::string_view text = column == kCallColumn        ? s.dxCall()
                                  : column == kFrequencyColumn ? s.freqText()
                                                               : std::string_view();
    return text.substr(0, kLongestCellText);
}

std::string_view SpotTableModel::GroupText(std::uint32_t group, int column) const {
    return group == kEmptyRow ? std::string_view() : SpotText(groups_[group].spot, column);
}

std::string_view SpotTableModel::RowText(int dataRow, int column) const {
    return GroupText(rows_[static_cast<std::size_t>(dataRow)], column);
}

bool SpotTableModel::RowEmpty(int dataRow) const {
    return RowText(dataRow, kCallColumn).empty() && RowText(dataRow, kFrequencyColumn).empty();
}

QString SpotTableModel::CellText(int dataRow, int column) const {
    const SpotRow& row = Row(dataRow);
    if (column == kCallColumn || column == kFrequencyColumn)
        return platform::FromLatin1(RowText(dataRow, column));
    if (!Listed(row.spot)) return {};
    const std::size_t at = Offset(row.spot);
    const SpotFacts& f = facts_[at];
    const bool haveLine = spots_ && at < spots_->size();
    switch (column) {
        case kTimeColumn: {
            if (f.minute < 0) return {};
            const QString time = QStringLiteral("%1%2Z")
                                     .arg(f.minute / 60, 2, 10, QLatin1Char('0'))
                                     .arg(f.minute % 60, 2, 10, QLatin1Char('0'));
            // A spot the node listed from an earlier day says which.
            if (f.day < 0 || f.day == Today()) return time;
            return QString::fromLatin1(spot_time::ShortDate(f.day)) + QLatin1Char(' ') + time;
        }
        case kBandColumn:
            return QString::fromLatin1(f.band >= 0 ? kBandPlan[f.band].caption : kNoBandCaption);
        case kModeColumn:
            return QString::fromLatin1(SpotModeName(f.mode));
        case kCountryColumn:
            return EntityName(f.dxEntity);
        case kContinentColumn:
            return EntityContinent(f.dxEntity);
        case kCqZoneColumn: {
            const DxccInfo* info = database_ ? database_->Info(f.dxEntity) : nullptr;
            return info ? QString::number(platform::IntegerValue(info->cqZone)) : QString();
        }
        case kSpotterColumn:
            return haveLine ? platform::FromLatin1(ReadSpotLineParts((*spots_)[at]).spotter)
                            : QString();
        case kSpotterContinentColumn:
            return EntityContinent(f.spotterEntity);
        case kCommentColumn:
            return haveLine ? platform::FromLatin1(ReadSpotLineParts((*spots_)[at]).comment)
                            : QString();
        case kSnrColumn:
            return f.hasSnr ? QString::number(f.snr) : QString();
        case kWpmColumn:
            return f.wpm > 0 ? QString::number(f.wpm) : QString();
        case kSpottersColumn:
            return QString::number(row.spotters);
        case kNeedColumn:
            return QString::fromLatin1(NeedStatusText(RowNeed(dataRow)));
        case kLotwColumn:
            return lotw_ && haveLine && lotw_->Uploads((*spots_)[at].dxCall())
                       ? QStringLiteral("LoTW")
                       : QString();
        case kSourceColumn:
            return sourceNames_ ? sourceNames_(at) : QString();
        default:
            return {};
    }
}

NeedStatus SpotTableModel::RowNeed(int dataRow) const {
    const SpotRow& row = Row(dataRow);
    if (!Listed(row.spot)) return NeedStatus::None;
    const std::size_t at = Offset(row.spot);
    const SpotFacts& f = facts_[at];
    if (!(f.need & kDupeUnchecked)) return static_cast<NeedStatus>(f.need);
    const bool worked =
        spots_ && at < spots_->size() && judge_.Worked(f.band, f.mode, (*spots_)[at].dxCall());
    return worked ? NeedStatus::Worked : NeedStatus::None;
}

bool SpotTableModel::DupesMatter() const {
    return settings_.neededOnly && (settings_.neededStatuses & NeedBit(NeedStatus::Worked));
}

std::uint8_t SpotTableModel::JudgeSpot(const SpotFacts& f, std::string_view call) const {
    if (!judge_.HasIndex()) return 0;
    if (DupesMatter())
        return static_cast<std::uint8_t>(judge_.StatusOf(f.dxEntity, f.band, f.mode, call));
    bool maybeWorked = false;
    const NeedStatus status = judge_.StatusWithoutDupe(f.dxEntity, f.band, f.mode, maybeWorked);
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(status) |
                                     (maybeWorked ? kDupeUnchecked : 0));
}

// The status's colour under dark or light text, whichever reads on it.
QVariant SpotTableModel::NeedBackground(int dataRow, bool text) const {
    const NeedStatus need = RowNeed(dataRow);
    if (need == NeedStatus::None) return {};
    const std::uint32_t value = needColours_[static_cast<std::size_t>(need) - 1];
    if (value & 0xFF000000u) return {};
    const QColor background(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    if (!text) return background;
    const double luminance =
        0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
    return luminance > 140 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

QVariant SpotTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(announced_)) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return CellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            switch (index.column()) {
                case kFrequencyColumn:
                case kSnrColumn:
                case kWpmColumn:
                case kSpottersColumn:
                case kCqZoneColumn:
                    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
                case kCountryColumn:
                case kSpotterColumn:
                case kCommentColumn:
                case kSourceColumn:
                    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
                default:
                    return QVariant(Qt::AlignCenter);
            }
        // A watched call is the user's own choice: its highlight comes before the need colour.
        case Qt::BackgroundRole:
            return Row(index.row()).watched ? QVariant(kWatchedBackground)
                                            : NeedBackground(index.row(), false);
        case Qt::ForegroundRole:
            return Row(index.row()).watched ? QVariant(kWatchedText)
                                            : NeedBackground(index.row(), true);
        case Qt::FontRole:
            if (Row(index.row()).watched) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::AccessibleDescriptionRole:
            return Row(index.row()).watched ? QStringLiteral("watched call") : QVariant();
        default:
            return {};
    }
}

QVariant SpotTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return ColumnTitle(section);
    if (role == Qt::ToolTipRole) return ColumnDescription(section);
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags SpotTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString SpotTableModel::ColumnTitle(int column) {
    static const char* const titles[kColumnCount] = {
        "DX",       "KHz",     "UTC", "Band", "Mode",  "Country", "Cont", "CQ",    "Spotter",
        "Sp. Cont", "Comment", "SNR", "WPM",  "Spots", "Need",    "LoTW", "Source"};
    if (column < 0 || column >= kColumnCount) return {};
    return QString::fromLatin1(titles[column]);
}

QString SpotTableModel::ColumnDescription(int column) {
    static const char* const descriptions[kColumnCount] = {
        "DX callsign",
        "Frequency in kHz",
        "Time of the newest spot (UTC)",
        "Band",
        "Mode",
        "DXCC country",
        "Continent",
        "CQ zone",
        "Spotter",
        "Continent of the spotter",
        "Comment",
        "Signal to noise ratio of a skimmer spot (dB)",
        "Speed of a skimmer spot (WPM)",
        "Number of spotters",
        "What the spot is to your log: NEW, NEW BAND, NEW MODE, NEW SLOT, UNCONF or WKD",
        "The station uploads its log to LoTW",
        "Cluster nodes the spot came from"};
    if (column < 0 || column >= kColumnCount) return {};
    return QString::fromLatin1(descriptions[column]);
}

bool SpotTableModel::IsNumericColumn(int column) const {
    if (column == kCqZoneColumn || column == kSnrColumn || column == kWpmColumn ||
        column == kSpottersColumn)
        return true;
    return table_sort::IsNumericTitle(ColumnTitle(column));
}

std::int64_t SpotTableModel::NowSeconds() const {
    return utcNow_ ? utcNow_() : QDateTime::currentSecsSinceEpoch();
}

int SpotTableModel::MinuteNow() const {
    return static_cast<int>(NowSeconds() / 60 % spot_time::kMinutesPerDay);
}

int SpotTableModel::Today() const {
    return static_cast<int>(NowSeconds() / 60 / spot_time::kMinutesPerDay);
}

// Live spots carry only their time of day: two of them are compared by it, across midnight
// too. A listed spot has its date; a live one beside it is taken as heard on the day that
// puts it closest to now.
bool SpotTableModel::WithinFoldWindow(const SpotFacts& row, const SpotFacts& spot) const {
    if (row.day < 0 && spot.day < 0)
        return MinutesApart(row.minute, spot.minute) <= settings_.foldMinutes;
    const std::int64_t now = NowSeconds() / 60;
    auto stamp = [now](const SpotFacts& f) {
        return f.day >= 0 ? spot_time::Stamp(f.day, f.minute)
                          : spot_time::ClosestStamp(f.minute, now);
    };
    const std::int64_t apart = stamp(row) - stamp(spot);
    return (apart < 0 ? -apart : apart) <= settings_.foldMinutes;
}

std::uint32_t SpotTableModel::Seconds() const {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    return static_cast<std::uint32_t>(now - clockStart_);
}

void SpotTableModel::SetDatabase(std::shared_ptr<const CDxccDatabase> database) {
    database_ = std::move(database);
    judge_.SetDatabase(database_);
    continentBits_ = ContinentBitsOf(database_.get());
    if (!facts_.empty()) {
        // Every listed spot is looked up again in the new records.
        facts_.clear();
        groupOf_.clear();
        if (spots_) {
            beginResetModel();
            ForgetSpots();
            Consume(*spots_);
            if (sorted_) OrderRows(sortColumn_, ascending_);
            announced_ = rows_.size();
            endResetModel();
            emit HiddenSpotsChanged();
        }
    }
}

bool SpotTableModel::IsWatched(std::string_view call) const {
    for (const std::string& entry : watched_.Matches(call))
        if (!entry.empty()) return true;  // an empty entry matches everything: no highlight
    return false;
}

void SpotTableModel::SetWatchedCalls(const CustomCallList& calls) {
    watched_ = calls;
    bool changed = false;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        SpotRow& row = groups_[g];
        if (row.spot == SpotRow::kNoSpot) continue;  // going; its call can no longer be read
        const bool watched = IsWatched(GroupText(static_cast<std::uint32_t>(g), kCallColumn));
        changed = changed || watched != row.watched;
        row.watched = watched;
    }
    if (changed && announced_ > 0)
        emit dataChanged(index(0, 0), index(static_cast<int>(announced_) - 1, kColumnCount - 1));
}

void SpotTableModel::SetIgnoreLists(const IgnoreLists* lists) {
    const IgnoreLists next = lists ? *lists : IgnoreLists();
    if (next == ignored_) return;
    ignored_ = next;
    Refold();
}

bool SpotTableModel::Ignored(std::uint32_t spot) const {
    if (ignored_.Empty() || !spots_) return false;
    return ignored_.Ignores((*spots_)[Offset(spot)]);
}

void SpotTableModel::SpotSourcesChanged(std::size_t spot) {
    if (spot >= groupOf_.size()) return;
    const std::uint32_t group = groupOf_[spot];
    if (group >= groups_.size() || groups_[group].spot != base_ + spot) return;
    const std::size_t row = placeOf_[group];
    if (row < announced_)
        emit dataChanged(index(static_cast<int>(row), kSourceColumn),
                         index(static_cast<int>(row), kSourceColumn));
}

void SpotTableModel::SetNeedIndex(std::shared_ptr<const LogIndex> logIndex) {
    judge_.SetIndex(std::move(logIndex));
    JudgeListedSpots();
    // With "Needed only" on, the rows the filter keeps are others now.
    if (settings_.neededOnly && !facts_.empty()) {
        Refold();
        return;
    }
    if (announced_ > 0)
        emit dataChanged(index(0, 0), index(static_cast<int>(announced_) - 1, kColumnCount - 1));
}

// Every spot still listed, not only the newest of each row: a later refold places the older
// ones by their status too.
void SpotTableModel::JudgeListedSpots() {
    if (!spots_) return;
    const std::size_t n = std::min(facts_.size(), spots_->size());
    for (std::size_t j = 0; j < n; ++j)
        facts_[j].need = JudgeSpot(facts_[j], (*spots_)[j].dxCall());
}

void SpotTableModel::SetLotwList(std::shared_ptr<const LotwList> list) {
    lotw_ = std::move(list);
    if (announced_ > 0)
        emit dataChanged(index(0, kLotwColumn),
                         index(static_cast<int>(announced_) - 1, kLotwColumn));
}

void SpotTableModel::SetNeedColours(const std::array<std::uint32_t, kNeedStatusCount>& colours) {
    if (colours == needColours_) return;
    needColours_ = colours;
    if (announced_ > 0)
        emit dataChanged(index(0, 0), index(static_cast<int>(announced_) - 1, kColumnCount - 1));
}

void SpotTableModel::SetSettings(const SpotTableSettings& settings) {
    const bool refold = !settings.SameFilters(settings_);
    const bool dupesMattered = DupesMatter();
    settings_ = settings;
    // The filter keeps or drops WKD now: the dupes left unasked must be told first.
    if (DupesMatter() && !dupesMattered) JudgeListedSpots();
    if (refold) Refold();
}

void SpotTableModel::Refold() {
    beginResetModel();
    const std::size_t rows = rows_.size();
    ForgetSpots();
    rows_.assign(rows, kEmptyRow);
    groupOf_.assign(facts_.size(), kEmptyRow);
    for (std::size_t j = 0; j < facts_.size(); ++j) Place(base_ + static_cast<std::uint32_t>(j));
    if (sorted_) OrderRows(sortColumn_, ascending_);
    announced_ = rows_.size();
    endResetModel();
    emit HiddenSpotsChanged();
}

// Everything learnt from the spots except their facts; the rows become empty.
void SpotTableModel::ForgetSpots() {
    groups_.clear();
    gone_.clear();
    placeOf_.clear();
    for (FoldShard& shard : folds_) shard = FoldShard{};
    spottersSeen_.clear();
    hidden_ = 0;
    goneRows_ = 0;
    goneGroups_ = 0;
    std::fill(rows_.begin(), rows_.end(), kEmptyRow);
    firstEmpty_ = 0;
}

void SpotTableModel::Reset(int fillerRows) {
    if (!groups_.empty()) return;
    beginResetModel();
    rows_.assign(static_cast<std::size_t>(std::max(fillerRows, 0)), kEmptyRow);
    announced_ = rows_.size();
    firstEmpty_ = 0;
    endResetModel();
}

void SpotTableModel::ClearSpots(int fillerRows) {
    const bool hadHidden = hidden_ > 0;
    beginResetModel();
    facts_.clear();
    groupOf_.clear();
    ForgetSpots();
    rows_.assign(static_cast<std::size_t>(std::max(fillerRows, 0)), kEmptyRow);
    announced_ = rows_.size();
    endResetModel();
    if (hadHidden) emit HiddenSpotsChanged();
}

void SpotTableModel::EnsureDataRows(int count) {
    if (count > DataRowCount()) rows_.resize(static_cast<std::size_t>(count), kEmptyRow);
    AnnounceRows();
}

// A view pays for every change of the row count with a pass over all its rows. Appends
// therefore only grow the rows; the views hear of them in one go, as often as the page
// likes, so a replay of a million spots costs the views a pass per redraw, not per piece.
void SpotTableModel::AnnounceRows() {
    RemoveGoneRows();
    if (announced_ >= rows_.size()) return;
    beginInsertRows({}, static_cast<int>(announced_), DataRowCount() - 1);
    announced_ = rows_.size();
    endInsertRows();
}

void SpotTableModel::DropOldestSpots(std::size_t count) {
    const std::size_t taken = std::min(count, facts_.size());
    const std::size_t hiddenBefore = hidden_;
    for (std::size_t k = 0; k < taken; ++k) {
        const std::uint32_t group = groupOf_[k];
        if (group == kHiddenSpot) {
            --hidden_;
        } else if (group < groups_.size() && groups_[group].spot == base_ + k) {
            // Its newest spot leaves, and the older ones it folded left before.
            groups_[group].spot = SpotRow::kNoSpot;
            gone_[group] = 1;
            ++goneRows_;
            ++goneGroups_;
        }
    }
    facts_.erase(facts_.begin(), facts_.begin() + static_cast<std::ptrdiff_t>(taken));
    groupOf_.erase(groupOf_.begin(), groupOf_.begin() + static_cast<std::ptrdiff_t>(taken));
    // Spots beyond those taken left before the table saw them.
    base_ += static_cast<std::uint32_t>(count);
    if (hidden_ != hiddenBefore) emit HiddenSpotsChanged();
    if (goneRows_ > 0) emit RowsPending();
}

// Removing rows costs the views a pass over all rows, so it is done in one go per view
// update. In arrival order the rows that go are mostly the top ones; when others stand
// between them (a fold kept an old row alive, or a sort), they are first gathered below the
// rows the views know, the others keeping their order.
void SpotTableModel::RemoveGoneRows() {
    if (goneRows_ == 0) return;
    goneRows_ = 0;
    auto gone = [this](std::uint32_t group) { return Gone(group); };
    const auto known = static_cast<std::ptrdiff_t>(announced_);
    // Rows the views have not heard of go quietly.
    rows_.erase(std::remove_if(rows_.begin() + known, rows_.end(), gone), rows_.end());
    std::ptrdiff_t top = 0;
    while (top < known && Gone(rows_[static_cast<std::size_t>(top)])) ++top;
    const std::ptrdiff_t count =
        top + std::count_if(rows_.begin() + top, rows_.begin() + known, gone);
    if (count > 0 && count == top) {
        beginRemoveRows({}, 0, static_cast<int>(count) - 1);
        rows_.erase(rows_.begin(), rows_.begin() + count);
        announced_ -= static_cast<std::size_t>(count);
        endRemoveRows();
    } else if (count > 0) {
        emit layoutAboutToBeChanged();
        std::vector<std::uint32_t> newPlace(static_cast<std::size_t>(known));
        std::vector<std::uint32_t> order;
        order.reserve(static_cast<std::size_t>(known));
        for (std::ptrdiff_t i = 0; i < known; ++i) {
            if (!Gone(rows_[static_cast<std::size_t>(i)])) {
                newPlace[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(order.size());
                order.push_back(rows_[static_cast<std::size_t>(i)]);
            }
        }
        for (std::ptrdiff_t i = 0; i < known; ++i) {
            if (Gone(rows_[static_cast<std::size_t>(i)])) {
                newPlace[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(order.size());
                order.push_back(rows_[static_cast<std::size_t>(i)]);
            }
        }
        std::copy(order.begin(), order.end(), rows_.begin());
        const QModelIndexList persistent = persistentIndexList();
        if (!persistent.isEmpty()) {
            QModelIndexList moved;
            moved.reserve(persistent.size());
            for (const QModelIndex& p : persistent)
                moved.append(index(static_cast<int>(newPlace[static_cast<std::size_t>(p.row())]),
                                   p.column()));
            changePersistentIndexList(persistent, moved);
        }
        emit layoutChanged();
        beginRemoveRows({}, static_cast<int>(known - count), static_cast<int>(known) - 1);
        rows_.erase(rows_.begin() + (known - count), rows_.begin() + known);
        announced_ -= static_cast<std::size_t>(count);
        endRemoveRows();
    }
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] != kEmptyRow) placeOf_[rows_[i]] = static_cast<std::uint32_t>(i);
    FindFirstEmptyFrom(0);
    // A quarter of the groups gone: they are forgotten, and the others renumbered.
    if (goneGroups_ > 1024 && goneGroups_ * 4 > groups_.size()) CompactGroups();
}

// No row names a gone group any more (RemoveGoneRows ran), and no listed spot does either:
// a group goes with its newest spot, after the older ones.
void SpotTableModel::CompactGroups() {
    std::vector<std::uint32_t> newId(groups_.size(), kEmptyRow);
    std::size_t kept = 0;
    // Iterators: indexing a deque costs a division per access, and this walks every row.
    auto to = groups_.begin();
    auto from = groups_.begin();
    for (std::size_t g = 0; g < newId.size(); ++g, ++from) {
        if (gone_[g]) continue;
        newId[g] = static_cast<std::uint32_t>(kept);
        if (kept != g) *to = *from;
        ++to;
        placeOf_[kept] = placeOf_[g];
        ++kept;
    }
    groups_.erase(to, groups_.end());
    gone_.assign(kept, 0);
    placeOf_.resize(kept);
    auto renumber = [&newId](std::uint32_t& group) {
        if (group < newId.size()) group = newId[group];
    };
    for (std::uint32_t& group : rows_) renumber(group);
    for (std::uint32_t& group : groupOf_) renumber(group);
    // The pairs move to their new numbers as they are, without a new node each.
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(spottersSeen_.size());
    while (!spottersSeen_.empty()) {
        auto node = spottersSeen_.extract(spottersSeen_.begin());
        const std::uint32_t group = newId[static_cast<std::size_t>(node.value() >> 32)];
        if (group == kEmptyRow) continue;
        node.value() = (static_cast<std::uint64_t>(group) << 32) | (node.value() & 0xFFFFFFFFu);
        seen.insert(std::move(node));
    }
    spottersSeen_.swap(seen);
    // The fold table names the newest group of each DX call and band; when that one went,
    // the older ones of its call and band went before it.
    for (FoldShard& shard : folds_) {
        for (FoldSlot& slot : shard.table) {
            if (slot.group == 0 || slot.group == kFoldTombstone) continue;
            const std::uint32_t group = newId[slot.group - 1];
            if (group == kEmptyRow) {
                slot.group = kFoldTombstone;
                ++shard.tombstones;
            } else {
                slot.group = group + 1;
            }
        }
    }
    goneGroups_ = 0;
}

void SpotTableModel::FindFirstEmptyFrom(std::size_t from) {
    firstEmpty_ = from;
    while (firstEmpty_ < rows_.size() && rows_[firstEmpty_] != kEmptyRow) ++firstEmpty_;
}

void SpotTableModel::EmitRowChanged(std::size_t row) {
    // Rows the views do not know yet are read when they are announced.
    if (row < announced_)
        emit dataChanged(index(static_cast<int>(row), 0),
                         index(static_cast<int>(row), kColumnCount - 1));
}

bool SpotTableModel::Passes(const SpotFacts& f) const {
    if (!PassesTableFilters(settings_, continentBits_, f)) return false;
    // Without a log nothing is needed or not: "Needed only" keeps every spot then.
    return !(
        settings_.neededOnly && judge_.HasIndex() &&
        !(settings_.neededStatuses &
          NeedBit(static_cast<NeedStatus>(f.need & static_cast<std::uint8_t>(~kDupeUnchecked)))));
}

std::uint32_t SpotTableModel::FindFold(std::string_view call, int key) const {
    const std::uint32_t hash = FoldHash(call, key);
    const FoldShard& shard = folds_[ShardIndex(hash)];
    if (shard.table.empty()) return kEmptyRow;
    const std::size_t mask = shard.table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const FoldSlot& slot = shard.table[i];
        if (slot.group == 0) return kEmptyRow;
        if (slot.group == kFoldTombstone || slot.hash != hash) continue;
        // A row whose newest spot left is as good as a tombstone: it folds nothing more.
        const SpotRow& row = groups_[slot.group - 1];
        if (row.spot == SpotRow::kNoSpot || FoldKey(row.band, row.modeGroup) != key) continue;
        if (SpotText(row.spot, kCallColumn) == call) return slot.group - 1;
    }
}

// Keys are unique in the table, so the entries move by their hashes alone.
void SpotTableModel::RehashFolds(FoldShard& shard, std::size_t size) {
    std::vector<FoldSlot> old(size);
    old.swap(shard.table);
    const std::size_t mask = size - 1;
    shard.count = 0;
    shard.tombstones = 0;
    for (const FoldSlot& slot : old) {
        if (slot.group == 0 || slot.group == kFoldTombstone) continue;
        std::size_t i = slot.hash & mask;
        while (shard.table[i].group != 0) i = (i + 1) & mask;
        shard.table[i] = slot;
        ++shard.count;
    }
}

// The newest row of a DX call and band takes the place of an older one in the fold table,
// or of a tombstone or a row that is going on its way.
void SpotTableModel::RememberFold(std::uint32_t group) {
    const SpotRow& row = groups_[group];
    const std::string_view call = SpotText(row.spot, kCallColumn);
    const int key = FoldKey(row.band, row.modeGroup);
    const std::uint32_t hash = FoldHash(call, key);
    FoldShard& shard = folds_[ShardIndex(hash)];
    // At most 70 % full; a growth leaves it at most 35 % full. A shard full of tombstones is
    // only cleaned.
    if ((shard.count + 1) * 10 > shard.table.size() * 7) {
        const std::size_t live = shard.count - shard.tombstones + 1;
        std::size_t size = 16;
        while (size * 35 < live * 100) size *= 2;
        RehashFolds(shard, size);
    }
    const std::size_t mask = shard.table.size() - 1;
    FoldSlot* reusable = nullptr;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        FoldSlot& slot = shard.table[i];
        if (slot.group == 0) {
            if (!reusable) {
                slot = {hash, group + 1};
                ++shard.count;
            } else {
                if (reusable->group == kFoldTombstone) --shard.tombstones;
                *reusable = {hash, group + 1};
            }
            return;
        }
        if (slot.group == kFoldTombstone) {
            if (!reusable) reusable = &slot;
            continue;
        }
        if (slot.hash != hash) continue;
        const SpotRow& other = groups_[slot.group - 1];
        // The call of a row that is going can no longer be read; its slot is free to take.
        if (other.spot == SpotRow::kNoSpot) {
            if (!reusable) reusable = &slot;
            continue;
        }
        if (FoldKey(other.band, other.modeGroup) == key &&
            SpotText(other.spot, kCallColumn) == call) {
            slot.group = group + 1;
            return;
        }
    }
}

void SpotTableModel::Fold(std::uint32_t group, std::uint32_t spot) {
    SpotRow& row = groups_[group];
    const SpotFacts& f = facts_[Offset(spot)];
    groupOf_[Offset(spot)] = group;
    auto key = [group](std::uint32_t spotter) {
        return (static_cast<std::uint64_t>(group) << 32) | spotter;
    };
    if (!row.spottersTracked) {
        spottersSeen_.insert(key(facts_[Offset(row.spot)].spotterHash));
        row.spottersTracked = true;
    }
    if (spottersSeen_.insert(key(f.spotterHash)).second && row.spotters < UINT16_MAX)
        ++row.spotters;
    // The row shows the newest spot's frequency from now on.
    row.spot = spot;
    row.minute = f.minute;
    row.arrival = f.arrival;
    EmitRowChanged(placeOf_[group]);
}

void SpotTableModel::NewRow(std::uint32_t spot) {
    const SpotFacts& f = facts_[Offset(spot)];
    SpotRow row;
    row.spot = spot;
    row.spotters = 1;
    row.minute = f.minute;
    row.arrival = f.arrival;
    row.band = f.band;
    row.modeGroup = FoldGroupOf(f.mode);
    row.watched = IsWatched(SpotText(spot, kCallColumn));
    const auto group = static_cast<std::uint32_t>(groups_.size());
    groups_.push_back(row);
    gone_.push_back(0);
    groupOf_[Offset(spot)] = group;
    if (firstEmpty_ >= rows_.size()) rows_.resize(firstEmpty_ + 1, kEmptyRow);
    rows_[firstEmpty_] = group;
    placeOf_.push_back(static_cast<std::uint32_t>(firstEmpty_));
    EmitRowChanged(firstEmpty_);
    FindFirstEmptyFrom(firstEmpty_ + 1);
    if (settings_.foldMinutes > 0) RememberFold(group);
}

// A spot the filters let through folds into the row of its DX call, band and mode group when
// that row's newest spot is at most foldMinutes older (by the spots' own times); otherwise it
// gets a row.
void SpotTableModel::Place(std::uint32_t spot) {
    const SpotFacts& f = facts_[Offset(spot)];
    if (!Passes(f) || Ignored(spot)) {
        groupOf_[Offset(spot)] = kHiddenSpot;
        ++hidden_;
        return;
    }
    if (settings_.foldMinutes > 0) {
        const std::uint32_t group =
            FindFold((*spots_)[Offset(spot)].dxCall(), FoldKey(f.band, FoldGroupOf(f.mode)));
        if (group != kEmptyRow) {
            const SpotRow& row = groups_[group];
            if (WithinFoldWindow(facts_[Offset(row.spot)], f) &&
                f.arrival - row.arrival <= kLongestFoldAgeSeconds) {
                Fold(group, spot);
                return;
            }
        }
    }
    NewRow(spot);
}

void SpotTableModel::Consume(const SpotList& spots) {
    spots_ = &spots;
    const std::size_t n = std::min<std::size_t>(spots.size(), UINT32_MAX - 1);
    if (facts_.size() >= n) return;
    const std::size_t hiddenBefore = hidden_;
    const int minute = MinuteNow();
    const std::uint32_t arrival = Seconds();
    for (std::size_t j = facts_.size(); j < n; ++j) {
        SpotFacts f = SpotFacts::Of(spots[j], database_.get(), minute, arrival);
        f.need = JudgeSpot(f, spots[j].dxCall());
        facts_.push_back(f);
        groupOf_.push_back(kEmptyRow);
        Place(base_ + static_cast<std::uint32_t>(j));
    }
    if (hidden_ != hiddenBefore) emit HiddenSpotsChanged();
}

// The table knows which spots it has taken: the first spot it has not seen gets the first
// empty row, below the filled block (or folds into an existing row).
void SpotTableModel::AppendSpotRows(const SpotList& spots) {
    // A list shorter than what was taken was emptied behind the table's back.
    if (spots.size() < facts_.size()) ClearSpots(DataRowCount());
    // Sorts keep the empty rows at the end; should a row with one empty cell stand on top
    // of a full table, a descending sort by callsign moves it down again, so that the new
    // spots go below the sorted block.
    auto emptyCells = [this](std::uint32_t group) {
        // A row that is going counts as full: it leaves at the next AnnounceRows anyway.
        if (Gone(group)) return 0;
        return int{GroupText(group, kCallColumn).empty()} +
               int{GroupText(group, kFrequencyColumn).empty()};
    };
    if (!rows_.empty() && emptyCells(rows_.front()) > 0 && emptyCells(rows_.back()) < 2)
        Sort(0, false);
    Consume(spots);
    if (announced_ < rows_.size()) emit RowsPending();
}

void SpotTableModel::RetakeSpotsFrom(const SpotList& spots, std::size_t from) {
    spots_ = &spots;
    from = std::min({from, facts_.size(), spots.size()});
    facts_.resize(from);
    groupOf_.resize(from);
    const std::size_t n = std::min<std::size_t>(spots.size(), UINT32_MAX - 1);
    const int minute = MinuteNow();
    const std::uint32_t arrival = Seconds();
    for (std::size_t j = from; j < n; ++j)
        facts_.push_back(SpotFacts::Of(spots[j], database_.get(), minute, arrival));
    // Rows fold their spots in list order: the newest of a call, band and mode shows.
    Refold();
}

void SpotTableModel::RefillInArrivalOrder(const SpotList& spots) {
    if (spots.size() < facts_.size()) ClearSpots(DataRowCount());
    Consume(spots);
    RemoveGoneRows();
    if (goneGroups_ > 0) CompactGroups();
    // Groups stand in the order of their first spot, which is the arrival order.
    for (std::size_t r = 0; r < rows_.size(); ++r)
        rows_[r] = r < groups_.size() ? static_cast<std::uint32_t>(r) : kEmptyRow;
    if (rows_.size() < groups_.size()) {
        for (std::size_t r = rows_.size(); r < groups_.size(); ++r)
            rows_.push_back(static_cast<std::uint32_t>(r));
    }
    std::iota(placeOf_.begin(), placeOf_.end(), 0u);
    sorted_ = false;
    FindFirstEmptyFrom(groups_.size());
    AnnounceRows();
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(DataRowCount() - 1, kColumnCount - 1));
}

// Puts rows_ in the order of the column; no signals.
void SpotTableModel::OrderRows(int column, bool ascending) {
    const std::size_t count = rows_.size();
    std::vector<std::uint32_t> order(count);
    if (column == kCallColumn || column == kFrequencyColumn) {
        // The texts are read group by group, which walks the spot list from front to back
        // (in view order every row would jump to another part of it), and go straight to
        // their rows' keys. Filler rows, and rows that are going, keep an empty text.
        if (IsNumericColumn(column)) {
            std::vector<NumberKey> keys(count);
            const long long none = platform::IntegerValue(std::string_view());
            for (std::size_t i = 0; i < count; ++i) keys[i] = {none, static_cast<std::uint32_t>(i)};
            auto place = placeOf_.begin();
            for (const SpotRow& row : groups_) {
                const std::uint32_t at = *place++;
                if (row.spot != SpotRow::kNoSpot)
                    keys[at].value = platform::IntegerValue(SpotText(row.spot, column));
            }
            // Equal keys keep their order, so repeated sorts do not shuffle the table.
            std::sort(keys.begin(), keys.end(),
                      [ascending](const NumberKey& a, const NumberKey& b) {
                          if (a.value != b.value)
                              return ascending ? a.value < b.value : a.value > b.value;
                          return a.row < b.row;
                      });
            for (std::size_t i = 0; i < count; ++i) order[i] = keys[i].row;
        } else {
            std::vector<TextKey> keys(count);
            for (std::size_t i = 0; i < count; ++i) keys[i] = {0, 0, static_cast<std::uint32_t>(i)};
            auto place = placeOf_.begin();
            for (const SpotRow& row : groups_) {
                const std::uint32_t at = *place++;
                if (row.spot == SpotRow::kNoSpot) continue;
                std::array<char, 16> cell{};
                const std::string_view text = SpotText(row.spot, column);
                std::memcpy(cell.data(), text.data(), text.size());
                keys[at].high = BigEndian(cell.data());
                keys[at].low = BigEndian(cell.data() + 8);
            }
            std::sort(keys.begin(), keys.end(), [ascending](const TextKey& a, const TextKey& b) {
                if (a.high != b.high) return ascending ? a.high < b.high : a.high > b.high;
                if (a.low != b.low) return ascending ? a.low < b.low : a.low > b.low;
                return a.row < b.row;
            });
            for (std::size_t i = 0; i < count; ++i) order[i] = keys[i].row;
        }
    } else if (IsNumericColumn(column) || column == kTimeColumn) {
        std::vector<NumberKey> keys(count);
        const int today = Today();
        for (std::size_t i = 0; i < count; ++i) {
            long long value;
            if (column == kTimeColumn) {
                // By date and time: a listed spot of an earlier day goes before today's.
                const SpotRow& row = Row(static_cast<int>(i));
                const SpotFacts* f = Listed(row.spot) ? &facts_[Offset(row.spot)] : nullptr;
                value = !f || f->minute < 0
                            ? -1
                            : spot_time::Stamp(f->day >= 0 ? f->day : today, f->minute);
            } else {
                value = platform::IntegerValue(CellText(static_cast<int>(i), column));
            }
            keys[i] = {value, static_cast<std::uint32_t>(i)};
        }
        std::sort(keys.begin(), keys.end(), [ascending](const NumberKey& a, const NumberKey& b) {
            if (a.value != b.value) return ascending ? a.value < b.value : a.value > b.value;
            return a.row < b.row;
        });
        for (std::size_t i = 0; i < count; ++i) order[i] = keys[i].row;
    } else {
        std::vector<StringKey> keys(count);
        for (std::size_t i = 0; i < count; ++i)
            keys[i] = {CellText(static_cast<int>(i), column), static_cast<std::uint32_t>(i)};
        std::sort(keys.begin(), keys.end(), [ascending](const StringKey& a, const StringKey& b) {
            const int c = QString::compare(a.text, b.text, Qt::CaseSensitive);
            if (c != 0) return ascending ? c < 0 : c > 0;
            return a.row < b.row;
        });
        for (std::size_t i = 0; i < count; ++i) order[i] = keys[i].row;
    }
    // The empty filler rows stay below the spots whichever way the spots are sorted.
    std::stable_partition(order.begin(), order.end(),
                          [this](std::uint32_t row) { return rows_[row] != kEmptyRow; });
    std::vector<std::uint32_t> sorted(count);
    for (std::size_t i = 0; i < count; ++i) sorted[i] = rows_[order[i]];
    rows_.swap(sorted);
    for (std::size_t i = 0; i < count; ++i)
        if (rows_[i] != kEmptyRow) placeOf_[rows_[i]] = static_cast<std::uint32_t>(i);
    FindFirstEmptyFrom(0);
}

void SpotTableModel::Sort(int column, bool ascending) {
    if (column < 0 || column >= kColumnCount) return;
    AnnounceRows();
    sortColumn_ = column;
    ascending_ = ascending;
    sorted_ = true;
    const std::vector<std::uint32_t> before = rows_;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    OrderRows(column, ascending);
    // Selected and current rows move with their spots; empty rows keep no identity.
    const QModelIndexList persistent = persistentIndexList();
    if (!persistent.isEmpty()) {
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& p : persistent) {
            const std::uint32_t group = before[static_cast<std::size_t>(p.row())];
            const int row = group == kEmptyRow ? p.row() : static_cast<int>(placeOf_[group]);
            moved.append(index(row, p.column()));
        }
        changePersistentIndexList(persistent, moved);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SpotTableModel::SortByHeaderTap(int column) {
    Sort(column, column == sortColumn_ ? !ascending_ : true);
}

void SpotTableModel::SortByCommand(int column) { Sort(column, !ascending_); }
