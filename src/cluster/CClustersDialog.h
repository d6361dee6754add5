// The cluster list editor: a table of name, host and port saved to clusters.txt, and each
// cluster's start-up commands, saved beside it to startup.txt. Each row can be marked
// "Connect at start" (kept in the settings), and "Check" tries whether each node answers.
#pragma once

#include <QDialog>
#include <memory>

#include "NodeCheck.h"

class QPushButton;
class QTableWidget;

class CClustersDialog : public QDialog {
    Q_OBJECT
public:
    explicit CClustersDialog(QWidget* parent = nullptr);

    enum Column { kNameColumn = 0, kHostColumn, kPortColumn, kStartColumn, kCheckColumn };

    QTableWidget* Table() const { return table_; }
    QPushButton* CommandsButton() const { return commands_; }
    QPushButton* CheckButton() const { return check_; }
    void New();
    void Delete();
    // Edits the start-up commands of the focused row's cluster.
    void EditCommands();
    // False when nothing was written (a name with a colon is refused with a message).
    bool Save();
    // The commands kept for a row.
    QStringList RowCommands(int row) const;
    void SetRowCommands(int row, const QStringList& commands);
    // The row's "Connect at start" mark.
    bool ConnectsAtStart(int row) const;
    void SetConnectsAtStart(int row, bool on);
    // Tries every row's node (connect only); the outcomes fill the "Check" column as they
    // come. Until then the column says "checking...".
    void CheckNodes();
    bool Checking() const { return checker_ && checker_->Pending() > 0; }
    // How long each check may take (tests shorten it).
    void SetCheckTimeout(int milliseconds) { checkTimeoutMs_ = milliseconds; }
    // Rows were added, removed or changed since the list was read or saved.
    bool HasUnsavedChanges() const { return unsaved_; }

    // Escape and "Close": with unsaved changes, asks before they are dropped.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* table_;
    QPushButton* new_;
    QPushButton* delete_;
    QPushButton* commands_;
    QPushButton* check_;
    QPushButton* save_;
    QPushButton* close_;
    QSize buttonSize_;
    bool unsaved_ = false;
    void AddExtraCells(int row, bool connectAtStart);
    std::unique_ptr<NodeCheck> checker_;
    // The rows checked, by the place each had when the check began: a sort meanwhile moves
    // the rows, so outcomes are matched by the items themselves.
    std::vector<class QTableWidgetItem*> checkedCells_;
    int checkTimeoutMs_ = NodeCheck::kTimeoutMs;
};
