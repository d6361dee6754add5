// The program's own modal file chooser ("Select File"): a folder tree, the folder's files in
// a sortable list, a type selector and a name field; it returns one full path.
#pragma once

#include <QDialog>
#include <QIcon>
#include <functional>

#include "FileChooser.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace dialogs {

class FileListModel;

class CWFileDialog : public QDialog {
    Q_OBJECT
public:
    explicit CWFileDialog(QWidget* parent = nullptr);
    ~CWFileDialog() override;

    void SetInitialName(const QString& name);
    // "Text files (*.txt)|*.txt": a description for the type selector and its pattern; a text
    // without '|' is only the pattern.
    void SetFilter(const QString& filter);
    // false chooses a name to save under: default extension and the replace question.
    void SetOpenMode(bool openMode);
    // The folder selected when the dialog opens (unless set: the folder of the last file
    // chosen, or the home folder).
    void SetInitialFolder(const QString& folder);

    // Runs modally: QDialog::Accepted or QDialog::Rejected.
    int DoModal();
    // The chosen full path after Accepted.
    QString GetPathName() const;

    // Tests: while set, DoModal hands the prepared dialog to the hook instead of running it.
    static void SetModalHook(std::function<void(CWFileDialog&)> hook);

    // What a tap does, without an event loop (for the hook, and used by the window itself).
    bool SelectFolder(const QString& folder);
    void SetName(const QString& name);
    void PressOk();
    void PressCancel() { reject(); }
    void ClickHeader(int column);
    void ChooseType(const QString& typeText);
    void TapFile(int row);
    // "New Folder...": makes the folder in the selected one and selects it; a name that
    // cannot be made is reported. True when it was made.
    bool MakeFolder(const QString& name);

    const FileChooser& Chooser() const { return chooser_; }
    QString Name() const;
    QStringList TypeChoices() const;
    QString CurrentType() const;
    QTreeWidget* FolderTree() const { return tree_; }
    QTreeView* FileList() const { return list_; }
    QSplitter* Splitter() const { return splitter_; }

private:
    void Prepare();
    QTreeWidgetItem* AddFolderItem(QTreeWidgetItem* parent, const QString& text,
                                   const QString& path);
    int AddSubfolders(QTreeWidgetItem* item);
    void OnItemExpanded(QTreeWidgetItem* item);
    void OnCurrentItemChanged(QTreeWidgetItem* item);
    void ShowSortArrow();
    void SizeColumns();
    void AskNewFolder();

    FileChooser chooser_;
    FileListModel* model_ = nullptr;
    QString initialFolder_;
    bool prepared_ = false;
    QIcon folderIcon_;

    QLineEdit* name_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* newFolder_ = nullptr;
    QComboBox* type_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTreeView* list_ = nullptr;
    QTreeWidgetItem* rootItem_ = nullptr;
    QTreeWidgetItem* homeItem_ = nullptr;
};

}  // namespace dialogs
