#include "CClustersDialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>

#include "ClusterList.h"
#include "platform/ProgramFolder.h"

CClustersDialog::CClustersDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Clusters"));
    table_ = new QTableWidget(0, 3, this);
    table_->setAccessibleName(QStringLiteral("Clusters"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Cluster"), QStringLiteral("Host"),
                                       QStringLiteral("Port")});
    table_->setColumnWidth(0, 80);
    table_->setColumnWidth(1, 130);
    table_->setColumnWidth(2, 50);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    new_ = new QPushButton(QStringLiteral("New"), this);
    delete_ = new QPushButton(QStringLiteral("Delete"), this);
    save_ = new QPushButton(QStringLiteral("Save"), this);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    connect(new_, &QPushButton::clicked, this, &CClustersDialog::New);
    connect(delete_, &QPushButton::clicked, this, &CClustersDialog::Delete);
    connect(save_, &QPushButton::clicked, this, &CClustersDialog::Save);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    for (const ClusterEntry& e :
         cluster_list::Read(platform::UrlFile(QStringLiteral("clusters.txt")))) {
        int row = table_->rowCount();
        table_->insertRow(row);
        table_->setItem(row, 0, new QTableWidgetItem(e.name));
        table_->setItem(row, 1, new QTableWidgetItem(e.host));
        table_->setItem(row, 2, new QTableWidgetItem(e.portText));
    }
    resize(460, 400);
}

void CClustersDialog::New() {
    int row = table_->rowCount();
    table_->insertRow(row);
    for (int c = 0; c < 3; ++c) table_->setItem(row, c, new QTableWidgetItem);
    table_->scrollToBottom();
    table_->clearSelection();
    table_->setCurrentCell(row, 0);
    table_->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, 2), true);
}

void CClustersDialog::Delete() {
    QTableWidgetItem* focused = table_->currentItem();
    int row = focused ? focused->row() : table_->currentRow();
    if (row < 0) return;
    table_->removeRow(row);
}

void CClustersDialog::Save() {
    table_->sortItems(0, Qt::AscendingOrder);
    if (table_->rowCount() == 0) return;
    std::vector<ClusterEntry> rows;
    for (int r = 0; r < table_->rowCount(); ++r) {
        auto cell = [&](int c) {
            QTableWidgetItem* item = table_->item(r, c);
            return item ? item->text().trimmed() : QString();
        };
        rows.push_back(ClusterEntry{cell(0), cell(1), cell(2), 0});
    }
    cluster_list::Write(platform::UrlFile(QStringLiteral("clusters.txt")), rows);
}

void CClustersDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (buttonSize_.isEmpty()) buttonSize_ = new_->sizeHint().expandedTo(QSize(64, 28));
    const int cx = event->size().width(), cy = event->size().height();
    const int w = buttonSize_.width(), h = buttonSize_.height();
    table_->setGeometry(2, 2, cx - 4, cy - h - 10);
    new_->setGeometry(2, cy - h - 4, w, h);
    delete_->setGeometry(w + 6, cy - h - 4, w, h);
    save_->setGeometry(cx - 2 * w - 6, cy - h - 4, w, h);
    close_->setGeometry(cx - w - 2, cy - h - 4, w, h);
}
