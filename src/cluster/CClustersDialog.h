// The cluster list editor: a table of name, host and port saved to clusters.txt.
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

class CClustersDialog : public QDialog {
    Q_OBJECT
public:
    explicit CClustersDialog(QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }
    void New();
    void Delete();
    void Save();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* table_;
    QPushButton* new_;
    QPushButton* delete_;
    QPushButton* save_;
    QPushButton* close_;
    QSize buttonSize_;
};
