// The cluster list editor: a table of name, host and port saved to clusters.txt, and each
// cluster's start-up commands, saved beside it to startup.txt.
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

class CClustersDialog : public QDialog {
    Q_OBJECT
public:
    explicit CClustersDialog(QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }
    QPushButton* CommandsButton() const { return commands_; }
    void New();
    void Delete();
    // Edits the start-up commands of the focused row's cluster.
    void EditCommands();
    // False when nothing was written (a name with a colon is refused with a message).
    bool Save();
    // The commands kept for a row.
    QStringList RowCommands(int row) const;
    void SetRowCommands(int row, const QStringList& commands);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* table_;
    QPushButton* new_;
    QPushButton* delete_;
    QPushButton* commands_;
    QPushButton* save_;
    QPushButton* close_;
    QSize buttonSize_;
};
