// What the file chooser knows and decides, without its window: the caller's settings, the
// listed folder and files with their sort order, and what OK does with the typed name.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "FileChooserText.h"
#include "FolderListing.h"

namespace dialogs {

class FileChooser {
public:
    FileChooser();

    void SetInitialName(const QString& name) { initialName_ = name; }
    void SetFilter(const QString& text);
    void SetOpenMode(bool openMode) { openMode_ = openMode; }
    // The short date format for the list's date texts (the user's locale by default).
    void SetDateFormat(const QString& shortDateFormat);

    const QString& InitialName() const { return initialName_; }
    bool OpenMode() const { return openMode_; }
    const QString& Pattern() const { return pattern_; }

    // The type selector's entries in their sorted order, and the one selected at first.
    QStringList TypeChoices() const;
    QString InitialType() const;
    // A choice in the type selector: a new pattern and a new list for the folder.
    void ChooseType(const QString& typeText);

    // Lists the folder's files (an empty folder text lists nothing).
    void SelectFolder(const QString& folder);
    const QString& Folder() const { return folder_; }

    void ClickHeader(int column);
    int SortColumn() const { return sortColumn_; }

    // The listed files and the order in which the list shows them.
    const std::vector<FileEntry>& Files() const { return files_; }
    const std::vector<int>& Order() const { return order_; }
    const FileEntry& Row(int row) const { return files_[order_[row]]; }
    int RowCount() const { return static_cast<int>(order_.size()); }
    QString SizeTextOf(int row) const { return SizeText(Row(row).size); }
    QString DateTextOf(int row) const { return DateTextFor(Row(row).lastWrite.date()); }
    QString DateTextFor(QDate date) const { return DateText(dateTemplate_, date); }

    // OK with the name field's text. `confirmReplace` is asked, in save mode only, whether an
    // existing file may be replaced. True closes the dialog; the path is then ResultPath().
    bool Ok(const QString& nameText, const std::function<bool(const QString&)>& confirmReplace);
    const QString& ResultPath() const { return resultPath_; }

private:
    void Refill();

    bool openMode_ = true;
    QString initialName_;
    FileFilter filter_;
    QString pattern_ = QStringLiteral("*");
    QString folder_;
    DateTemplate dateTemplate_;
    std::vector<FileEntry> files_;
    std::vector<int> order_;
    int sortColumn_ = 0;
    QString resultPath_;
};

}  // namespace dialogs
