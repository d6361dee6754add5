// The file chooser's list as a table model: name, size text and date text of each listed
// file, in the chooser's sort order, with the sorted column tinted.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include "FileChooser.h"

namespace dialogs {

class FileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FileListModel(const FileChooser& chooser, QObject* parent = nullptr);

    // Call after the chooser listed a folder or sorted again.
    void Reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const FileChooser& chooser_;
    QIcon fileIcon_;
};

}  // namespace dialogs
