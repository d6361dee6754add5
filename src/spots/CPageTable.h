// The Spots page: the table of accepted DX spots.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "DxSpot.h"
#include "IgnoreLists.h"
#include "SpotFeed.h"
#include "platform/PropertyPage.h"

class LogBook;
class QAction;
class QLabel;
class QMenu;
class QTableView;
class SpotGrid;
class SpotTableModel;

class CPageTable : public platform::CPropertyPage, public SpotFeedObserver {
    Q_OBJECT
public:
    enum : int {
        IDC_TABLE = 1083,
        ID_COLORS = 32796,
        ID_FONT = 32797,
        ID_SAVE_SPOTS = 32807,
        ID_CLEAR_TABLE = 32808,
        ID_AUTO_SCROLL = 32816,
        ID_SORT_CALLSIGN = 32827,
        ID_SORT_FREQUENCY = 32828,
        ID_SORT_TIME = 32829,
        ID_COPY_TEXT = 32813,
        ID_DXCC = 32814,
        ID_FIND_IN_LOG = 32815,
        ID_TABLE_FILTER = 32900,
        ID_MY_CONTINENT = 32901,
        ID_LOG_BOOK = 32902,
        ID_BAND_MAP = 32903,
        ID_IGNORE_LISTS = 32904,
    };
    // The spots come from `feed`, which outlives the page; without one (a page tested on
    // its own) the lists handed to SpotsAppended are shown.
    explicit CPageTable(SpotFeed* feed = nullptr, QWidget* parent = nullptr);
    ~CPageTable() override;

    // SpotFeedObserver. A list handed over is the one "Save Spots..." writes.
    void SpotsAppended(const SpotList& spots) override;
    void SpotsRefilled(const SpotList& spots) override;
    void SpotsReordered(const SpotList& spots, std::size_t from) override;
    void SpotsDropped(std::size_t count) override;
    void SpotListCleared() override;
    void SpotSourcesChanged(std::size_t spot) override;
    void IgnoreListsChanged() override;

    // The operator's logs, which give each spot its need status and mark the LoTW users;
    // "Log Book..." opens their dialog. Outlives the page.
    void SetLogBook(LogBook* book);

    // The Cluster page's "Send" button height, from which the row height follows.
    void SetButtonHeight(int pixels);
    int RowHeight() const;
    bool AutoScroll() const { return !disableGridScroll_; }

    // Reads the stored colours and font and applies them (also after their dialogs' OK).
    void ApplyTableAppearance();

    // Runs a modal dialog; true when it closed with OK.
    using DialogRunner = std::function<bool(QWidget* parent)>;
    // The table's colour and font dialogs for "Colors..." and "Font...": each command is
    // offered once its dialog is set, and the appearance is applied again after OK.
    void SetAppearanceDialogs(DialogRunner colors, DialogRunner font);

    QTableView* Table() const;
    SpotTableModel* Model() const { return model_; }

    // Shows a pop-up menu at a global position and answers the chosen action. Tests replace
    // it; nullptr restores QMenu::exec.
    using PopupRunner = std::function<QAction*(QMenu& menu, const QPoint& where)>;
    void SetPopupRunner(PopupRunner runner) { popupRunner_ = std::move(runner); }
    // The context menu for the selected row.
    void ShowContextMenu();
    // The header's menu: a check mark for each column that can be hidden.
    void ShowColumnMenu();

    // Reads the table's columns, folding and filters from the settings and applies them.
    void ApplyTableSettings();
    // What the page's status line says ("1,234 spots hidden by filters"); empty while the
    // filters hide nothing, and the line is then not shown.
    QString StatusText() const;
    QLabel* StatusLine() const { return status_; }
    // The continent of the user's callsign (cluster options), empty when unknown.
    QString MyContinent() const;
    // The frequency of the selected row's spot in kHz; nullopt without one.
    std::optional<double> SelectedSpotKHz() const;

    void InitMenu(QMenu* menu, int index) override;

protected:
    void OnCreatePage() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateTable();
    void LayOutTable();
    void ApplyRowHeight();
    void ShareColumnWidths();
    int ReadableWidth(int column) const;
    void ScheduleViewUpdate();
    void UpdateView();
    void UpdateSortIndicator();
    void ClearTable();
    void ToggleAutoScroll();
    void PlaceTable(int cx, int cy);
    void UpdateStatus();
    void ApplyHiddenColumns();
    void ToggleColumn(int column);
    void ToggleMyContinent();
    void RunFilterDialog();
    void RunIgnoreDialog();
    // Adds the row's spotter or DX call to its ignore list ("Ignore spotter", "Ignore DX call").
    void Ignore(int row, IgnoreLists::Field field);
    void LoadWatchedCalls();
    // Tunes the radio to the spot of a row (double click, Enter, "Tune radio").
    void TuneRadio(int row);

    SpotTableModel* model_ = nullptr;
    SpotGrid* table_ = nullptr;
    QLabel* status_ = nullptr;
    // A press and hold on the header opened its menu: the release is no sorting tap.
    bool headerMenuShown_ = false;
    SpotFeed* feed_ = nullptr;
    LogBook* book_ = nullptr;
    const SpotList* spots_ = nullptr;
    int buttonHeight_ = 0;
    int dpi_ = 96;
    bool disableGridScroll_ = false;
    QTimer viewTimer_;
    QElapsedTimer lastViewUpdate_;
    bool showSortIndicator_ = false;
    PopupRunner popupRunner_;
    DialogRunner colorsDialog_;
    DialogRunner fontDialog_;
};
