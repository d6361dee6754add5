// The start-up commands of one cluster, one command line per line, edited for the cluster
// list editor.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

class CCommandsDialog : public QDialog {
    Q_OBJECT
public:
    CCommandsDialog(const QString& clusterName, const QStringList& commands,
                    QWidget* parent = nullptr);

    QPlainTextEdit* Editor() const { return editor_; }
    // The lines as typed, blank ones left out.
    QStringList Commands() const;
    // Closes the dialog unless a line holds a control character (pasted, say): the user is
    // told which line, and it is selected.
    void accept() override;

private:
    QPlainTextEdit* editor_;
};
