/*
 * Runs the Spots page: a SpotGrid showing a SpotTableModel, a status line for hidden spots, and
 * the page's menu commands. Spots come from a SpotFeed through observer calls (appended, dropped,
 * reordered, refilled, cleared). These reach the model at once, but the view work (announcing
 * rows, status, auto-scroll, widths) is bunched by a single-shot timer. Table settings are read
 * from storage and applied again through ApplyTableSettings after each change. The log book, the
 * DXCC database and the ignore lists supply the model's extra columns and filters. The grid exists
 * only after OnCreatePage, so most methods that use table_ test it first.
 */
#include "CPageTable.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "AlertSettings.h"
#include "CIgnoreDialog.h"
#include "CTableFilterDialog.h"
#include "RigMode.h"
#include "SpotFileSaving.h"
#include "SpotGrid.h"
#include "SpotTableModel.h"
#include "TableAppearance.h"
#include "logbook/CLogBookDialog.h"
#include "logbook/LogBook.h"
#include "platform/Artwork.h"
#include "platform/ContextMenu.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/Text.h"
#include "prefix/CDxccDatabase.h"
#include "prefix/CountryDataNews.h"
#include "prefix/SharedDxccDatabase.h"
#include "station/Station.h"

using namespace platform;

namespace {
// Widths before the free width is shared; DX and KHz as the grid always had them.
constexpr int kColumnWidths[SpotTableModel::kColumnCount] = {80, 54,  48, 40, 44, 130, 38, 30, 84,
                                                             56, 180, 36, 38, 44, 70,  40, 56};
// Gap in pixels around the table and the status line.
constexpr int kMargin = 2;
// Text passed to a DXCC lookup or a log search is cut to this many characters.
constexpr int kLongestRequest = 31;
// Least time between two view updates; ScheduleViewUpdate keeps to it.
constexpr qint64 kViewIntervalMs = 50;
}  // namespace

CPageTable::CPageTable(SpotFeed* feed, QWidget* parent)
    : CPropertyPage(QStringLiteral("Spots"), parent),
      model_(new SpotTableModel(this)),
      feed_(feed) {
    // Spots may arrive before the page is first shown; the model takes them meanwhile.
    disableGridScroll_ = ReadGridScrollOff();
    // Single-shot, so a burst of changes causes one UpdateView; ScheduleViewUpdate starts it only
    // when it is idle.
    viewTimer_.setSingleShot(true);
    connect(&viewTimer_, &QTimer::timeout, this, &CPageTable::UpdateView);
    connect(model_, &SpotTableModel::RowsPending, this, &CPageTable::ScheduleViewUpdate);
    // A sort column below 0 means the rows are in arrival order, and then no sort mark is shown.
    connect(model_, &SpotTableModel::layoutChanged, this, [this] {
        showSortIndicator_ = model_->SortColumn() >= 0;
        UpdateSortIndicator();
    });
    connect(model_, &SpotTableModel::HiddenSpotsChanged, this, &CPageTable::ScheduleViewUpdate);
    // One lookup per spot, in the records the DXCC page answers from; new country data looks
    // the listed spots up again.
    model_->SetDatabase(SharedDxccDatabase());
    connect(
        &CountryDataNews::Instance(), &CountryDataNews::Replaced, this,
        [this](std::shared_ptr<const CDxccDatabase> database) { model_->SetDatabase(database); });
    model_->SetSettings(ReadSpotTableSettings());
    // The watched calls are read at construction and again in showEvent, so edits made elsewhere
    // show the next time the page is shown.
    LoadWatchedCalls();
    if (feed_) {
        // spots_ points at the feed's list; each observer call that hands over a list sets it
        // again.
        spots_ = &feed_->Spots();
        feed_->AddSpotObserver(this);
        model_->SetSourceNames(
            [feed = feed_](std::size_t spot) { return feed->SourceNames(feed->SourcesOf(spot)); });
        model_->SetIgnoreLists(feed_->Ignored());
    }
}

CPageTable::~CPageTable() {
    // Unregisters so that the feed never calls a page that is gone.
    if (feed_) feed_->RemoveSpotObserver(this);
}

void CPageTable::OnCreatePage() {
    CreateCommandBar(true);
    QMenu* m = PageMenu();
    AddCommand(m, ID_APP_EXIT, QStringLiteral("Exit"));
    m->addSeparator();
    QMenu* setup = AddPopup(m, QStringLiteral("Setup"));
    AddCommand(setup, ID_FONT, QStringLiteral("Font..."));
    AddCommand(setup, ID_COLORS, QStringLiteral("Colors..."));
    AddCommand(setup, ID_TABLE_FILTER, QStringLiteral("Filter..."));
    AddCommand(setup, ID_IGNORE_LISTS, QStringLiteral("Ignore Lists..."));
    AddCommand(setup, ID_LOG_BOOK, QStringLiteral("Log Book..."));
    m->addSeparator();
    AddCommand(m, ID_SAVE_SPOTS, QStringLiteral("Save Spots..."));
    AddCommand(m, ID_CLEAR_TABLE, QStringLiteral("Clear Table"));
    QMenu* sort = AddPopup(m, QStringLiteral("Sort by"));
    AddCommand(sort, ID_SORT_TIME, QStringLiteral("Time"));
    AddCommand(sort, ID_SORT_CALLSIGN, QStringLiteral("Callsign"));
    AddCommand(sort, ID_SORT_FREQUENCY, QStringLiteral("Frequency"));
    m->addSeparator();
    AddCommand(m, ID_AUTO_SCROLL, QStringLiteral("Auto Scroll"), true);
    AddCommand(m, ID_MY_CONTINENT, QStringLiteral("Spots From My Continent Only"), true);
    m->addSeparator();
    AddCommand(m, ID_BAND_MAP, QStringLiteral("Band Map"));
    m->addSeparator();
    AddCommand(m, ID_APP_ABOUT, QStringLiteral("About..."));
    AddToolButton(ID_SAVE_SPOTS, ToolIcon(Glyph::SaveSpots));
    AddToolButton(ID_COLORS, ToolIcon(Glyph::Colors));
    AddToolButton(ID_FONT, ToolIcon(Glyph::Font));
    // These commands are enabled only when their runners or the log book have been set, whichever
    // comes first, this call or the setters.
    SetCommandEnabled(ID_COLORS, static_cast<bool>(colorsDialog_));
    SetCommandEnabled(ID_FONT, static_cast<bool>(fontDialog_));
    SetCommandEnabled(ID_LOG_BOOK, book_ != nullptr);

    // Read again here because the stored value may have changed since the constructor read it.
    disableGridScroll_ = ReadGridScrollOff();
    SetCommandChecked(ID_AUTO_SCROLL, AutoScroll());
    // Falls back to 96 when the widget reports no positive DPI.
    dpi_ = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // The order matters: the grid must exist before the settings hide columns, the layout sizes it
    // and the appearance sets fonts and widths.
    CreateTable();
    ApplyTableSettings();
    LayOutTable();
    ApplyTableAppearance();
}

void CPageTable::CreateTable() {
    table_ = new SpotGrid({QStringLiteral("Spots"), QStringLiteral("table%1").arg(IDC_TABLE), true},
                          this);
    table_->setModel(model_);
    QHeaderView* header = table_->horizontalHeader();
    connect(table_, &SpotGrid::HeaderTapped, this, [this](int column) {
        // A tap that ends the press-and-hold which opened the column menu only clears the flag and
        // does not sort.
        if (headerMenuShown_) {
            headerMenuShown_ = false;
            return;
        }
        model_->SortByHeaderTap(column);
    });
    for (int c = 0; c < SpotTableModel::kColumnCount; ++c)
        header->resizeSection(c, kColumnWidths[c]);
    // What a spot is to the log is read first: the Need column stands right after DX and KHz
    // (its number stays the last but one, as the stored hidden columns know it).
    header->moveSection(header->visualIndex(SpotTableModel::kNeedColumn), 2);
    // The header's own menu: the columns to show.
    EnablePressAndHold(header->viewport());
    // The filter clears headerMenuShown_ on each new press on the header (see eventFilter).
    header->viewport()->installEventFilter(this);
    connect(header->viewport(), &QWidget::customContextMenuRequested, this,
            &CPageTable::ShowColumnMenu);
    connect(table_, &SpotGrid::ContextMenuAsked, this, &CPageTable::ShowContextMenu);
    connect(table_, &SpotGrid::TuneAsked, this, &CPageTable::TuneRadio);
    connect(table_, &SpotGrid::WidthChanged, this, [this] {
        // The widths are shared out again for the new viewport width before the table is placed
        // anew.
        ShareColumnWidths();
        // The sideways scroll bar came or went: the rows fit the height anew.
        PlaceTable(width(), height());
    });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("spotsStatus"));
    status_->setAccessibleName(QStringLiteral("Spots status"));
    // Hidden until UpdateStatus has text; while it is hidden PlaceTable gives its room to the
    // table.
    status_->hide();
}

void CPageTable::PlaceTable(int cx, int cy) {
    int height = cy - 2 * kMargin;
    if (status_ && !status_->isHidden()) {
        const int line = status_->sizeHint().height();
        height -= line + kMargin;
        status_->setGeometry(kMargin, cy - kMargin - line, std::max(cx - 2 * kMargin, 0), line);
    }
    // WholeRowsHeight trims the height to whole rows; widths and heights below zero are held at 0.
    table_->setGeometry(kMargin, kMargin, std::max(cx - 2 * kMargin, 0),
                        table_->WholeRowsHeight(std::max(height, 0)));
}

QTableView* CPageTable::Table() const { return table_; }

// 18 pixels is answered before the grid exists.
int CPageTable::RowHeight() const { return table_ ? table_->RowHeight() : 18; }

void CPageTable::LayOutTable() {
    if (!table_) return;
    PlaceTable(width(), height());
    ApplyRowHeight();
    // An empty table is rebuilt with FillerRows() blank rows for the current height; one with
    // spots is handed to EnsureDataRows with that count.
    if (model_->AllRowsEmpty())
        model_->Reset(table_->FillerRows());
    else
        model_->EnsureDataRows(table_->FillerRows());
    ShareColumnWidths();
}

void CPageTable::SetButtonHeight(int pixels) {
    // Kept so that a table created later, or given a new font, still gets this height through
    // ApplyRowHeight.
    buttonHeight_ = pixels;
    ApplyRowHeight();
}

void CPageTable::ApplyRowHeight() {
    if (table_) table_->ApplyRowHeight(buttonHeight_);
}

// The width a column needs for a typical value and its title in the table's font.
int CPageTable::ReadableWidth(int column) const {
    static const char* const samples[SpotTableModel::kColumnCount] = {"VP2E/DL1ABC",
                                                                      "144174.0",
                                                                      "2359Z",
                                                                      "VHF",
                                                                      "MSK144",
                                                                      "Fed. Rep. of Germany",
                                                                      "AF",
                                                                      "40",
                                                                      "DL1ABC-#",
                                                                      "AF",
                                                                      "CW 18 dB 25 WPM CQ",
                                                                      "-12",
                                                                      "30",
                                                                      "12",
                                                                      "NEW BAND",
                                                                      "LoTW",
                                                                      "Q1ABC, Q2ABC"};
    const QFontMetrics text(table_->font());
    const QFontMetrics title(table_->horizontalHeader()->font());
    // With a focus margin of 1 the padding is 13 pixels; the result is the largest of the default
    // width, sample plus padding and title plus padding.
    const int padding = 3 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 10;
    return std::max({kColumnWidths[column],
                     text.horizontalAdvance(QString::fromLatin1(samples[column])) + padding,
                     title.horizontalAdvance(SpotTableModel::ColumnTitle(column)) + padding});
}

// The free width is shared equally by the shown columns, the odd pixels to the first. With
// more than DX and KHz shown, each column is first as wide as its values need; when the
// columns do not fit, they keep those widths and the table scrolls sideways.
void CPageTable::ShareColumnWidths() {
    if (!table_) return;
    std::vector<int> shown;
    for (int c = 0; c < SpotTableModel::kColumnCount; ++c)
        if (!table_->isColumnHidden(c)) shown.push_back(c);
    // With at most two columns shown, the defaults are used and the free width is shared even when
    // it is negative, so those columns shrink to fit.
    const bool onlyTheFirstTwo = shown.size() <= 2;
    int sum = 0;
    std::vector<int> widths(SpotTableModel::kColumnCount, 0);
    for (int c : shown) {
        widths[static_cast<std::size_t>(c)] = onlyTheFirstTwo ? kColumnWidths[c] : ReadableWidth(c);
        sum += widths[static_cast<std::size_t>(c)];
    }
    const int n = static_cast<int>(shown.size());
    const int free = table_->viewport()->width() - sum;
    // With more columns and too little room, nothing is shared: the readable widths stay and the
    // grid scrolls sideways.
    const bool share = free >= 0 || onlyTheFirstTwo;
    const int each = share && n > 0 ? free / n : 0;
    for (int i = 0; i < n; ++i) {
        const int c = shown[static_cast<std::size_t>(i)];
        // For example, 3 columns with a sum of 300 in a 310-pixel viewport give free = 10 and each
        // = 3; the first column gets 4 and the others 3. With two columns of 80 and 54 in 100
        // pixels, free = -34 gives 63 and 37.
        const int extra = !share ? 0 : i == 0 ? free - (n - 1) * each : each;
        // A column is never set narrower than 1 pixel.
        table_->setColumnWidth(c, std::max(widths[static_cast<std::size_t>(c)] + extra, 1));
    }
}

void CPageTable::ApplyTableAppearance() {
    if (!table_) return;
    table_->ApplyAppearance(dpi_);
    // The rows keep their height whatever the font; the columns follow its widths.
    ApplyRowHeight();
    ShareColumnWidths();
}

void CPageTable::SetLogBook(LogBook* book) {
    // The old book's connections to this page are dropped first, so its signals no longer reach
    // it.
    if (book_) disconnect(book_, nullptr, this, nullptr);
    book_ = book;
    SetCommandEnabled(ID_LOG_BOOK, book_ != nullptr);
    if (!book_) return;
    model_->SetNeedColours(book_->Settings().colours);
    model_->SetLotwList(book_->Lotw());
    model_->SetNeedIndex(book_->Index());
    connect(book_, &LogBook::IndexChanged, this, [this] {
        // A new index may change the need column of rows already shown, so the view is scheduled
        // for an update as well.
        model_->SetNeedIndex(book_->Index());
        ScheduleViewUpdate();
    });
    connect(book_, &LogBook::LotwChanged, this, [this] { model_->SetLotwList(book_->Lotw()); });
    connect(book_, &LogBook::SettingsChanged, this,
            [this] { model_->SetNeedColours(book_->Settings().colours); });
    // Once the book is gone, the Log Book command and these handlers skip it.
    connect(book_, &QObject::destroyed, this, [this] { book_ = nullptr; });
}

void CPageTable::SetAppearanceDialogs(DialogRunner colors, DialogRunner font) {
    colorsDialog_ = std::move(colors);
    fontDialog_ = std::move(font);
    SetCommandEnabled(ID_COLORS, static_cast<bool>(colorsDialog_));
    SetCommandEnabled(ID_FONT, static_cast<bool>(fontDialog_));
}

void CPageTable::SpotsAppended(const SpotList& spots) {
    spots_ = &spots;
    // The rows reach the model at once; the view hears of them when the timer fires.
    model_->AppendSpotRows(spots);
    ScheduleViewUpdate();
}

void CPageTable::SpotsDropped(std::size_t count) {
    model_->DropOldestSpots(count);
    ScheduleViewUpdate();
}

void CPageTable::SpotSourcesChanged(std::size_t spot) { model_->SpotSourcesChanged(spot); }

void CPageTable::IgnoreListsChanged() {
    // Without a feed the model gets no ignore lists. The status line is updated at once, not by
    // the timer.
    model_->SetIgnoreLists(feed_ ? feed_->Ignored() : nullptr);
    UpdateStatus();
}

void CPageTable::SpotsReordered(const SpotList& spots, std::size_t from) {
    spots_ = &spots;
    model_->RetakeSpotsFrom(spots, from);
    ScheduleViewUpdate();
}

void CPageTable::SpotsRefilled(const SpotList& spots) {
    spots_ = &spots;
    model_->RefillInArrivalOrder(spots);
    // A refill is in arrival order, so any sort mark is removed.
    showSortIndicator_ = false;
    UpdateSortIndicator();
    ScheduleViewUpdate();
}

// A replay hands over thousands of pieces in one go, and a view pays for each change of the
// row count with a pass over all rows: new rows, scrolling and widths reach the view at most
// every kViewIntervalMs, so appending keeps costing only the new rows.
void CPageTable::ScheduleViewUpdate() {
    // A pending update already covers this change.
    if (viewTimer_.isActive()) return;
    // For example, when the last update was 20 ms ago the timer waits 30 ms; when there was none,
    // or it was 50 ms or more ago, it waits 0 ms and fires on the next pass of the event loop.
    const qint64 since = lastViewUpdate_.isValid() ? lastViewUpdate_.elapsed() : kViewIntervalMs;
    viewTimer_.start(static_cast<int>(std::max<qint64>(0, kViewIntervalMs - since)));
}

void CPageTable::UpdateView() {
    // The time is taken first, so the interval counts from the start of this update.
    lastViewUpdate_.start();
    // Rows are announced even before the grid exists, so the model's pending rows do not build up.
    model_->AnnounceRows();
    if (!table_) return;
    UpdateStatus();
    if (AutoScroll()) table_->scrollToBottom();
    ShareColumnWidths();
}

QString CPageTable::StatusText() const {
    const std::size_t hidden = model_->HiddenSpotCount();
    if (hidden == 0) return {};
    // The English locale groups digits: 1234 hidden spots read "1,234 spots hidden by filters".
    // Zero gives empty text, which hides the line.
    const QString count = QLocale(QLocale::English).toString(static_cast<qulonglong>(hidden));
    return hidden == 1 ? QStringLiteral("1 spot hidden by filters")
                       : QStringLiteral("%1 spots hidden by filters").arg(count);
}

// Says how many spots the filters keep out, so that a quiet table is not taken for a quiet
// band; the line takes room from the table only while there is something to say.
void CPageTable::UpdateStatus() {
    if (!status_) return;
    const QString text = StatusText();
    const bool show = !text.isEmpty();
    status_->setText(text);
    // A screen reader reads the name: it is the text itself while there is one.
    status_->setAccessibleName(show ? text : QStringLiteral("Spots status"));
    // When the visibility does not change, the text alone is replaced and the table keeps its
    // place.
    if (show == !status_->isHidden()) return;
    status_->setVisible(show);
    PlaceTable(width(), height());
}

void CPageTable::LoadWatchedCalls() {
    model_->SetWatchedCalls(
        CustomCallList::Parse(platform::ToLatin1String(ReadAlertSettings().customCalls)));
}

void CPageTable::ApplyTableSettings() {
    model_->SetSettings(ReadSpotTableSettings());
    ApplyHiddenColumns();
    UpdateStatus();
    // Checked only when the spotter filter is exactly the user's continent bit; an unknown
    // continent leaves it unchecked.
    SetCommandChecked(ID_MY_CONTINENT,
                      !MyContinent().isEmpty() &&
                          model_->Settings().spotterContinents == ContinentBit(MyContinent()));
    // Routes is told too, so that it can act on the new spot filters.
    if (Routes()) Routes()->SpotFiltersChanged();
}

void CPageTable::ApplyHiddenColumns() {
    if (!table_) return;
    const std::uint32_t hidden = model_->Settings().hiddenColumns;
    // Bit c of hiddenColumns hides logical column c; columns below kTimeColumn are left as they
    // are.
    for (int c = SpotTableModel::kTimeColumn; c < SpotTableModel::kColumnCount; ++c)
        table_->setColumnHidden(c, (hidden >> c) & 1u);
    ShareColumnWidths();
}

void CPageTable::ShowColumnMenu() {
    // The press that opened the menu by holding must not sort when it is released.
    headerMenuShown_ = true;
    QMenu menu(this);
    menu.setTitle(QStringLiteral("Columns"));
    std::vector<std::pair<QAction*, int>> actions;
    for (int c = SpotTableModel::kTimeColumn; c < SpotTableModel::kColumnCount; ++c) {
        QAction* a = menu.addAction(SpotTableModel::ColumnDescription(c));
        a->setCheckable(true);
        a->setChecked(!table_->isColumnHidden(c));
        // Each action is paired with its logical column, so the chosen one toggles the right
        // column whatever the visual order.
        actions.emplace_back(a, c);
    }
    const QPoint where = QCursor::pos();
    // A popupRunner_, when set, stands in for exec and chooses the action.
    QAction* chosen = popupRunner_ ? popupRunner_(menu, where) : menu.exec(where);
    for (const auto& [action, column] : actions)
        if (action == chosen) ToggleColumn(column);
}

void CPageTable::ToggleColumn(int column) {
    SpotTableSettings settings = ReadSpotTableSettings();
    // For example, column 5 flips bit 0x20: a shown column becomes hidden and a hidden one shown
    // again.
    settings.hiddenColumns ^= 1u << column;
    // Written to storage before it is applied, since ApplyTableSettings reads the settings from
    // storage.
    WriteSpotTableSettings(settings);
    ApplyTableSettings();
}

QString CPageTable::MyContinent() const {
    const QString call = UserCallsign();
    // Empty when there is no user callsign, no database or no record for the call; callers then
    // treat the continent as unknown.
    if (call.isEmpty()) return {};
    const std::shared_ptr<const CDxccDatabase>& database = model_->Database();
    if (!database) return {};
    const DxccInfo* info = database->Info(database->LookupIndex(call));
    return info ? info->continent : QString();
}

// "Spots from my continent only": the spotter continent filter holds the user's continent
// alone, or, when it already does, every continent again.
void CPageTable::ToggleMyContinent() {
    const QString mine = MyContinent();
    if (mine.isEmpty()) return;
    SpotTableSettings settings = ReadSpotTableSettings();
    const std::uint32_t bit = ContinentBit(mine);
    // Any other value, all continents included, is replaced by the user's continent alone.
    settings.spotterContinents = settings.spotterContinents == bit ? kAllContinents : bit;
    WriteSpotTableSettings(settings);
    ApplyTableSettings();
}

void CPageTable::RunFilterDialog() {
    CTableFilterDialog dialog(ReadSpotTableSettings(), MyContinent(),
                              Routes() ? Routes()->Window() : this);
    // On OK the settings are read from storage and applied again; Cancel changes nothing here.
    if (RunModal(dialog) == QDialog::Accepted) ApplyTableSettings();
}

void CPageTable::RunIgnoreDialog() {
    // Without a feed or its lists there is nothing to edit, so no dialog opens.
    if (!feed_ || !feed_->Ignored()) return;
    CIgnoreDialog dialog(*feed_->Ignored(), Routes() ? Routes()->Window() : this);
    if (RunModal(dialog) != QDialog::Accepted) return;
    // When the feed cannot store the lists, the user is told that they last only until the program
    // ends.
    if (!feed_->SetIgnoreLists(dialog.Lists()))
        ShowMessageBox(Routes() ? Routes()->Window() : this,
                       QStringLiteral("The ignore lists could not be stored; they apply until "
                                      "the program ends."),
                       BoxIcon::Exclamation);
}

void CPageTable::Ignore(int row, IgnoreLists::Field field) {
    if (!feed_ || !feed_->Ignored()) return;
    // The spotter field takes the spotter cell; any other field takes the DX call cell of the row.
    const QString text =
        model_->CellText(row, field == IgnoreLists::Field::Spotter ? SpotTableModel::kSpotterColumn
                                                                   : SpotTableModel::kCallColumn);
    IgnoreLists lists = *feed_->Ignored();
    // When Add refuses the entry, nothing is stored and no message is shown.
    if (!lists.Add(field, ToLatin1String(text))) return;
    if (!feed_->SetIgnoreLists(lists))
        ShowMessageBox(Routes() ? Routes()->Window() : this,
                       QStringLiteral("The ignore lists could not be stored; they apply until "
                                      "the program ends."),
                       BoxIcon::Exclamation);
}

void CPageTable::showEvent(QShowEvent* event) {
    // The custom call list is edited on the Cluster page; its rows show here.
    LoadWatchedCalls();
    CPropertyPage::showEvent(event);
}

void CPageTable::UpdateSortIndicator() {
    if (table_)
        table_->ShowSortMark(showSortIndicator_, model_->SortColumn(), model_->SortAscending());
}

// The spot list goes with the table: the feed empties it and tells its views.
void CPageTable::ClearTable() {
    if (feed_)
        feed_->ClearSpotList();
    else
        SpotListCleared();
}

void CPageTable::SpotListCleared() {
    // All rows go; LayOutTable then finds the model empty and refills it with blank rows for the
    // height.
    model_->ClearSpots(0);
    UpdateStatus();
    LayOutTable();
    showSortIndicator_ = false;
    UpdateSortIndicator();
}

void CPageTable::ToggleAutoScroll() {
    disableGridScroll_ = !disableGridScroll_;
    // Stored at once: the Cluster page reads it from the settings, never from us.
    StoreGridScrollOff(disableGridScroll_);
    // Called after the flag changes, as AutoScroll() presumably reads it.
    SetCommandChecked(ID_AUTO_SCROLL, AutoScroll());
}

void CPageTable::OnCommand(int id) {
    switch (id) {
        case ID_SAVE_SPOTS:
            // Without a list an empty SpotList is saved.
            SaveSpotsToFile(Routes() ? Routes()->Window() : this, spots_ ? *spots_ : SpotList{});
            break;
        case ID_CLEAR_TABLE:
            // The spot list goes as well: asked first when there is something to lose.
            if ((model_->AllRowsEmpty() && (!spots_ || spots_->empty())) ||
                ConfirmDestructive(Routes() ? Routes()->Window() : this,
                                   QStringLiteral("Do you want to clear the table and the list "
                                                  "of spots?"),
                                   AskBeforeClearTableValue()))
                ClearTable();
            break;
        case ID_SORT_TIME:
            // Sorting by time refills in arrival order through the feed; the result arrives as
            // SpotsRefilled, which removes the sort mark.
            if (feed_) feed_->RefillSpots();
            break;
        case ID_SORT_CALLSIGN:
            // The model's own sort commands: 0 for callsign and 1 for frequency.
            model_->SortByCommand(0);
            break;
        case ID_SORT_FREQUENCY:
            model_->SortByCommand(1);
            break;
        case ID_AUTO_SCROLL:
            ToggleAutoScroll();
            break;
        case ID_MY_CONTINENT:
            ToggleMyContinent();
            break;
        case ID_TABLE_FILTER:
            RunFilterDialog();
            break;
        case ID_BAND_MAP:
            if (Routes()) Routes()->OpenBandMap();
            break;
        case ID_IGNORE_LISTS:
            RunIgnoreDialog();
            break;
        case ID_LOG_BOOK:
            if (book_) RunLogBookDialog(Routes() ? Routes()->Window() : this, *book_);
            break;
        case ID_COLORS:
        case ID_FONT: {
            const DialogRunner& dialog = id == ID_COLORS ? colorsDialog_ : fontDialog_;
            // The appearance is applied again only when the runner returns true.
            if (dialog && dialog(Routes() ? Routes()->Window() : this)) ApplyTableAppearance();
            break;
        }
        default:
            CPropertyPage::OnCommand(id);
    }
}

void CPageTable::ShowContextMenu() {
    if (!table_) return;
    // MenuRow gives the row of the menu request; any row outside the model means no menu.
    const int row = table_->MenuRow();
    if (row < 0 || row >= model_->rowCount()) return;
    const std::string call(Trim(model_->RowText(row, 0)));
    // Blank filler rows have no call and get no menu.
    if (call.empty()) return;
    const std::string freq(Trim(model_->RowText(row, 1)));

    QMenu menu(this);
    QAction* dxcc = menu.addAction(QStringLiteral("DXCC"));
    menu.addSeparator();
    QAction* copy = menu.addAction(QStringLiteral("Copy as text"));
    QAction* find = menu.addAction(QStringLiteral("Find in the Log"));
    menu.addSeparator();
    QAction* tune = menu.addAction(QStringLiteral("Tune radio"));
    // Disabled, not removed, while rig control is off.
    tune->setEnabled(station::RigControlOn());
    menu.addSeparator();
    QAction* ignoreSpotter = menu.addAction(QStringLiteral("Ignore spotter"));
    QAction* ignoreCall = menu.addAction(QStringLiteral("Ignore DX call"));
    const bool canIgnore = feed_ && feed_->Ignored();
    ignoreSpotter->setEnabled(canIgnore &&
                              !model_->CellText(row, SpotTableModel::kSpotterColumn).isEmpty());
    ignoreCall->setEnabled(canIgnore);
    const QRect cell = table_->visualRect(model_->index(row, 0));
    // The menu opens at the centre of the row's first cell, mapped to screen coordinates.
    const QPoint where = table_->viewport()->mapToGlobal(cell.center());
    QAction* chosen = popupRunner_ ? popupRunner_(menu, where) : menu.exec(where);
    if (chosen == copy) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(FromLatin1(call));
    } else if (chosen == dxcc) {
        if (Routes()) Routes()->LookUpCallsign(FromLatin1(call.substr(0, kLongestRequest)));
    } else if (chosen == find) {
        // For example "14025.0  DL1ABC", two blanks between frequency and call, cut to
        // kLongestRequest characters.
        const std::string text = freq + "  " + call;
        if (Routes()) Routes()->FindInLog(FromLatin1(text.substr(0, kLongestRequest)));
    } else if (chosen == tune) {
        TuneRadio(row);
    } else if (chosen == ignoreSpotter) {
        Ignore(row, IgnoreLists::Field::Spotter);
    } else if (chosen == ignoreCall) {
        Ignore(row, IgnoreLists::Field::DxCall);
    }
}

void CPageTable::TuneRadio(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const std::string call(Trim(model_->RowText(row, 0)));
    const std::string freq(Trim(model_->RowText(row, 1)));
    if (call.empty() || freq.empty()) return;
    // The row holds call and frequency; the spot's line, found by both, may name the mode,
    // else the mode column shows the band plan's.
    const long long kHz = static_cast<long long>(platform::IntegerValue(freq));
    // Default: the band plan's modes for that frequency with no comment to read.
    station::SpotModes modes = RigModesOf({}, kHz);
    if (spots_) {
        // Searches newest first; the first spot with the same call and frequency text is used, and
        // its comment may name the mode.
        for (auto it = spots_->rbegin(); it != spots_->rend(); ++it) {
            if (it->dxCall() == call && Trim(it->freqText()) == freq) {
                modes = RigModesOf(ReadSpotLineParts(it->line).comment, it->freqKHz);
                break;
            }
        }
    }
    // The radio is tuned to the frequency text of the row, not to the spot's freqKHz.
    station::TuneToSpot(FromLatin1(freq), modes);
}

std::optional<double> CPageTable::SelectedSpotKHz() const {
    if (!table_ || !table_->selectionModel() || !table_->selectionModel()->hasSelection())
        return std::nullopt;
    const int row = table_->currentIndex().row();
    if (row < 0 || row >= model_->rowCount()) return std::nullopt;
    const std::string_view text = Trim(model_->RowText(row, SpotTableModel::kFrequencyColumn));
    bool ok = false;
    const double kHz = FromLatin1(text).toDouble(&ok);
    // Text that is not a number, zero, negative values and NaN all give no frequency.
    if (!ok || !(kHz > 0)) return std::nullopt;
    return kHz;
}

void CPageTable::OnSize(int cx, int cy) {
    if (table_) {
        PlaceTable(cx, cy);
        // The filler rows follow the height (the page may be created before the main window
        // has its final size, and the user may make it taller).
        if (model_->AllRowsEmpty())
            model_->Reset(table_->FillerRows());
        else
            model_->EnsureDataRows(table_->FillerRows());
        ShareColumnWidths();
    }
}

bool CPageTable::eventFilter(QObject* watched, QEvent* event) {
    if (table_ && watched == table_->horizontalHeader()->viewport() &&
        event->type() == QEvent::MouseButtonPress)
        headerMenuShown_ = false;
    return CPropertyPage::eventFilter(watched, event);
}

void CPageTable::InitMenu(QMenu*, int) {
    // The check marks are refreshed before the menu opens, since they may have changed from other
    // pages or dialogs.
    SetCommandChecked(ID_AUTO_SCROLL, AutoScroll());
    const QString mine = MyContinent();
    // The command is disabled while the user's continent is unknown, as ToggleMyContinent would do
    // nothing.
    SetCommandEnabled(ID_MY_CONTINENT, !mine.isEmpty());
    SetCommandChecked(ID_MY_CONTINENT, !mine.isEmpty() && model_->Settings().spotterContinents ==
                                                              ContinentBit(mine));
}
