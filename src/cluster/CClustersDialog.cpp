/*
 * Edits the cluster list: loads clusters.txt into a five-column table, with a checkable "connect
 * at start" cell and a read-only check cell added to each row, and the row's start-up commands
 * kept as data on its name cell. Every edit but the check's outcomes sets unsaved_, which reject
 * asks about before closing. Save sorts by name, refuses names with a colon, then writes
 * clusters.txt, startup.txt and the connect-at-start list in that order, stopping at the first
 * failure. CheckNodes runs a NodeCheck over each row with a host and writes each outcome into the
 * check cell remembered at that target's position in checkedCells_; Delete nulls a removed row's
 * entry there. The event filter gives Return to the table's cell editing, and resizeEvent places
 * the table and buttons by hand.
 */
#include "CClustersDialog.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <algorithm>

#include "CCommandsDialog.h"
#include "ClusterList.h"
#include "ClusterSettings.h"
#include "StartupCommands.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"

namespace {
// Kept with the name cell, so that the commands follow their row through sorting.
constexpr int kCommandsRole = Qt::UserRole + 1;
QString CommandsFile() { return platform::UrlFile(QStringLiteral("startup.txt")); }
}  // namespace

CClustersDialog::CClustersDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Clusters"));
    table_ = new QTableWidget(0, 5, this);
    table_->setAccessibleName(QStringLiteral("Clusters"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Cluster"), QStringLiteral("Host"),
                                       QStringLiteral("Port"), QStringLiteral("Connect at start"),
                                       QStringLiteral("Check")});
    table_->setColumnWidth(0, 80);
    table_->setColumnWidth(1, 130);
    table_->setColumnWidth(2, 50);
    table_->setColumnWidth(kStartColumn, 60);
    table_->setColumnWidth(kCheckColumn, 110);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    new_ = new QPushButton(QStringLiteral("New"), this);
    delete_ = new QPushButton(QStringLiteral("Delete"), this);
    commands_ = new QPushButton(QStringLiteral("Commands..."), this);
    commands_->setAccessibleName(QStringLiteral("Start-up commands of the cluster"));
    check_ = new QPushButton(QStringLiteral("Check"), this);
    check_->setAccessibleName(QStringLiteral("Check whether each node can be reached"));
    save_ = new QPushButton(QStringLiteral("Save"), this);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    connect(new_, &QPushButton::clicked, this, &CClustersDialog::New);
    connect(delete_, &QPushButton::clicked, this, &CClustersDialog::Delete);
    connect(commands_, &QPushButton::clicked, this, &CClustersDialog::EditCommands);
    connect(check_, &QPushButton::clicked, this, &CClustersDialog::CheckNodes);
    connect(save_, &QPushButton::clicked, this, &CClustersDialog::Save);
    connect(close_, &QPushButton::clicked, this, &CClustersDialog::reject);
    // Return belongs to the table (it edits the cell), never to a button: it must not add
    // an empty row by pressing "New".
    for (QPushButton* button : {new_, delete_, commands_, check_, save_, close_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Tab moves the focus out of the table to the buttons rather than from cell to cell.
    table_->setTabKeyNavigation(false);
    table_->installEventFilter(this);
    const auto commands = startup_commands::Read(CommandsFile());
    ClusterSettings settings;
    settings.Load();
    for (const ClusterEntry& e :
         cluster_list::Read(platform::UrlFile(QStringLiteral("clusters.txt")))) {
        int row = table_->rowCount();
        table_->insertRow(row);
        table_->setItem(row, 0, new QTableWidgetItem(e.name));
        table_->setItem(row, 1, new QTableWidgetItem(e.host));
        table_->setItem(row, 2, new QTableWidgetItem(e.portText));
        AddExtraCells(row, settings.connectAtStart.contains(e.name));
        // Commands are matched to a row by its cluster name as read from clusters.txt.
        if (auto it = commands.find(e.name); it != commands.end()) SetRowCommands(row, it->second);
    }
    // The check's outcomes are no change to the list.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != kCheckColumn) unsaved_ = true;
    });
    // The handler is connected only after loading, and the flag is cleared so that a freshly
    // opened list counts as unchanged.
    unsaved_ = false;
    resize(460, 400);
}

bool CClustersDialog::eventFilter(QObject* watched, QEvent* event) {
    // While a cell is edited its keys go to the cell's editor, not to the table.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Every Return or Enter on the table is taken here, so no button ever sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The Return that ends a cell's editing comes up from its editor: done with it.
            if (QWidget* focus = QApplication::focusWidget();
                focus && focus != table_ && table_->isAncestorOf(focus))
                return true;
            const int row = table_->currentRow();
            // With no current column the name column is edited.
            const int column = std::max(table_->currentColumn(), 0);
            if (row >= 0) {
                // An empty cell gets an item first, since editItem needs one.
                if (!table_->item(row, column)) table_->setItem(row, column, new QTableWidgetItem);
                table_->editItem(table_->item(row, column));
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CClustersDialog::reject() {
    // Close and Escape both end here; with changes unsaved, only a Yes closes the dialog.
    if (unsaved_ &&
        platform::ShowMessageBox(this,
                                 QStringLiteral("The cluster list has changes that are not "
                                                "saved.\nDo you want to close it without saving "
                                                "them?"),
                                 platform::BoxIcon::Question,
                                 platform::BoxButtons::YesNo) != platform::BoxAnswer::Yes)
        return;
    QDialog::reject();
}

void CClustersDialog::AddExtraCells(int row, bool connectAtStart) {
    auto* start = new QTableWidgetItem;
    // Checkable but not editable, so Return or a double click toggles nothing and opens no text
    // editor.
    start->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    start->setCheckState(connectAtStart ? Qt::Checked : Qt::Unchecked);
    // A check box cell has no text, so screen readers are given its column's meaning.
    start->setData(Qt::AccessibleTextRole, QStringLiteral("Connect at start"));
    table_->setItem(row, kStartColumn, start);
    auto* check = new QTableWidgetItem;
    // Not editable: only CheckNodes writes into it.
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(row, kCheckColumn, check);
}

bool CClustersDialog::ConnectsAtStart(int row) const {
    QTableWidgetItem* item = table_->item(row, kStartColumn);
    return item && item->checkState() == Qt::Checked;
}

void CClustersDialog::SetConnectsAtStart(int row, bool on) {
    if (QTableWidgetItem* item = table_->item(row, kStartColumn))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void CClustersDialog::CheckNodes() {
    // Made once; its callback finds a cell by the target's position in checkedCells_, and skips
    // positions past the end or nulled by Delete.
    if (!checker_)
        checker_ = std::make_unique<NodeCheck>(
            [this](std::size_t index, const NodeCheck::Result& result) {
                if (index >= checkedCells_.size() || !checkedCells_[index]) return;
                checkedCells_[index]->setText(NodeCheck::Describe(result));
            },
            checkTimeoutMs_);
    // The previous check is stopped before checkedCells_ is refilled, so its outcomes cannot land
    // in the new list's cells.
    checker_->Stop();
    std::vector<NodeCheck::Target> targets;
    checkedCells_.clear();
    for (int r = 0; r < table_->rowCount(); ++r) {
        QTableWidgetItem* cell = table_->item(r, kCheckColumn);
        // A row without a check cell gets both extra cells before being checked.
        if (!cell) {
            AddExtraCells(r, false);
            cell = table_->item(r, kCheckColumn);
        }
        auto text = [&](int c) {
            QTableWidgetItem* item = table_->item(r, c);
            return item ? item->text().trimmed() : QString();
        };
        // Rows without a host are not checked and take no place in checkedCells_, so a target's
        // position differs from its row: with row 0 hostless and row 1 holding a host, target 0 is
        // row 1's cell.
        if (text(kHostColumn).isEmpty()) {
            cell->setText(QString());
            continue;
        }
        targets.push_back(NodeCheck::Target{
            text(kHostColumn), static_cast<unsigned>(platform::IntegerValue(text(kPortColumn)))});
        checkedCells_.push_back(cell);
        cell->setText(QStringLiteral("checking..."));
    }
    checker_->Start(std::move(targets));
}

void CClustersDialog::New() {
    int row = table_->rowCount();
    table_->insertRow(row);
    // The three text cells get items so that their text can be read and edited at once.
    for (int c = 0; c < 3; ++c) table_->setItem(row, c, new QTableWidgetItem);
    AddExtraCells(row, false);
    table_->scrollToBottom();
    table_->clearSelection();
    table_->setCurrentCell(row, 0);
    table_->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, 2), true);
    // A new row is there to be typed into: its name cell opens with the focus, not the button.
    table_->setFocus();
    table_->editItem(table_->item(row, 0));
    unsaved_ = true;
}

void CClustersDialog::Delete() {
    QTableWidgetItem* focused = table_->currentItem();
    // The row of the focused cell, else the table's current row; with neither, nothing is deleted.
    int row = focused ? focused->row() : table_->currentRow();
    if (row < 0) return;
    // A check still under way no longer has the row's cell to fill.
    std::replace(checkedCells_.begin(), checkedCells_.end(), table_->item(row, kCheckColumn),
                 static_cast<QTableWidgetItem*>(nullptr));
    table_->removeRow(row);
    unsaved_ = true;
}

QStringList CClustersDialog::RowCommands(int row) const {
    QTableWidgetItem* item = table_->item(row, 0);
    return item ? item->data(kCommandsRole).toStringList() : QStringList();
}

void CClustersDialog::SetRowCommands(int row, const QStringList& commands) {
    QTableWidgetItem* item = table_->item(row, 0);
    // A row without a name item gets one, so the commands have a cell to live on.
    if (!item) table_->setItem(row, 0, item = new QTableWidgetItem);
    item->setData(kCommandsRole, commands);
}

void CClustersDialog::EditCommands() {
    const int row = table_->currentRow();
    if (row < 0) return;
    QTableWidgetItem* name = table_->item(row, 0);
    CCommandsDialog dialog(name ? name->text().trimmed() : QString(), RowCommands(row), this);
    // Only an accepted dialog changes the row's commands and marks the list changed.
    if (platform::RunModal(dialog) == QDialog::Accepted) {
        SetRowCommands(row, dialog.Commands());
        unsaved_ = true;
    }
}

bool CClustersDialog::Save() {
    // Sorted first, so that rows[r] and table row r are the same row in every loop below; an empty
    // table saves nothing and says nothing.
    table_->sortItems(0, Qt::AscendingOrder);
    if (table_->rowCount() == 0) return false;
    std::vector<ClusterEntry> rows;
    for (int r = 0; r < table_->rowCount(); ++r) {
        auto cell = [&](int c) {
            QTableWidgetItem* item = table_->item(r, c);
            return item ? item->text().trimmed() : QString();
        };
        rows.push_back(ClusterEntry{cell(0), cell(1), cell(2), 0});
    }
    // A colon ends the name in pwl.txt and startup.txt: a name holding one would take
    // another cluster's password or lose its own.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // Only the first 15 characters count, as the names written below are cut to that length; a
        // colon further on passes.
        if (!rows[r].name.left(15).contains(QLatin1Char(':'))) continue;
        platform::ShowMessageBox(this,
                                 QStringLiteral("The cluster name %1 holds a colon (:), which a "
                                                "cluster name cannot hold. Nothing was saved.")
                                     .arg(rows[r].name),
                                 platform::BoxIcon::Exclamation);
        table_->setCurrentCell(r, 0);
        return false;
    }
    // The editor writes only into an existing list; a write that fails says so, since the
    // rows on screen are then not what the connect dialog will offer.
    const QString path = platform::UrlFile(QStringLiteral("clusters.txt"));
    if (!QFile::exists(path)) return false;
    QString error;
    if (!cluster_list::Write(path, rows, &error)) {
        platform::ShowMessageBox(
            this, QStringLiteral("The file %1 could not be saved.\r\n%2").arg(path, error),
            platform::BoxIcon::Error);
        return false;
    }
    // The commands of the rows that were written, under the names as written.
    std::map<QString, QStringList> commands;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ClusterEntry& e = rows[r];
        // Rows lacking a name, host or port get neither commands nor a start mark.
        if (e.name.isEmpty() || e.host.isEmpty() || e.portText.isEmpty()) continue;
        const QStringList list = RowCommands(r);
        // For names that are the same once cut, emplace keeps the first row's commands in sorted
        // order.
        if (!list.isEmpty()) commands.emplace(e.name.left(15).trimmed(), list);
    }
    // With no commands, startup.txt is written only when it already exists, so removed commands
    // are cleared from it and no empty file is made; a failed write ends the save with the list
    // still marked unsaved.
    if (!commands.empty() || QFile::exists(CommandsFile()))
        if (!startup_commands::Write(CommandsFile(), commands)) return false;
    // The rows marked "Connect at start", under the names as written.
    QStringList atStart;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ClusterEntry& e = rows[r];
        if (e.name.isEmpty() || e.host.isEmpty() || e.portText.isEmpty()) continue;
        const QString name = e.name.left(15).trimmed();
        // A name is listed once, however many rows share it.
        if (ConnectsAtStart(r) && !atStart.contains(name)) atStart << name;
    }
    if (!ClusterSettings::StoreConnectAtStart(atStart)) {
        platform::ShowMessageBox(this,
                                 QStringLiteral("The clusters to connect at start could not be "
                                                "stored."),
                                 platform::BoxIcon::Error);
        return false;
    }
    // The list counts as saved only once all three stores succeeded.
    unsaved_ = false;
    return true;
}

void CClustersDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The button size is taken once, from the New button's size hint, and is at least 64 by 28.
    if (buttonSize_.isEmpty()) buttonSize_ = new_->sizeHint().expandedTo(QSize(64, 28));
    const int cx = event->size().width(), cy = event->size().height();
    const int w = buttonSize_.width(), h = buttonSize_.height();
    // Example: at 460 by 400 with 28-pixel buttons, the table is 456 by 362 from (2, 2) and the
    // buttons sit at y = 368, Save and Close flush right.
    table_->setGeometry(2, 2, cx - 4, cy - h - 10);
    new_->setGeometry(2, cy - h - 4, w, h);
    delete_->setGeometry(w + 6, cy - h - 4, w, h);
    // Commands is as wide as its own text needs, and Check starts 4 pixels after it.
    commands_->setGeometry(2 * w + 10, cy - h - 4, commands_->sizeHint().width(), h);
    check_->setGeometry(2 * w + 14 + commands_->sizeHint().width(), cy - h - 4, w, h);
    save_->setGeometry(cx - 2 * w - 6, cy - h - 4, w, h);
    close_->setGeometry(cx - w - 2, cy - h - 4, w, h);
}
