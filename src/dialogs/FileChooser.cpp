/*
 * Keeps the chooser's state apart from its window: the filter and active pattern, the listed
 * folder and files, and an order of indexes into those files. Selecting a folder or a type refills
 * the files and recomputes the order. A header click only reorders, and Ok turns the typed name
 * into ResultPath.
 */
#include "FileChooser.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace dialogs {

FileChooser::FileChooser()
    : dateTemplate_(MakeDateTemplate(QLocale().dateFormat(QLocale::ShortFormat))) {}

void FileChooser::SetFilter(const QString& text) {
    filter_ = ParseFilter(text);
    // A new filter also resets the active pattern to the caller's, replacing any earlier type
    // choice.
    pattern_ = filter_.pattern;
}

void FileChooser::SetDateFormat(const QString& shortDateFormat) {
    dateTemplate_ = MakeDateTemplate(shortDateFormat);
}

QStringList FileChooser::TypeChoices() const {
    QStringList choices{kAllFilesType};
    if (!filter_.description.isEmpty()) choices.append(filter_.description);
    // Sorted alphabetically, so the caller's description may come before or after the all-files
    // entry.
    std::sort(choices.begin(), choices.end());
    return choices;
}

QString FileChooser::InitialType() const {
    return filter_.description.isEmpty() ? kAllFilesType : filter_.description;
}

void FileChooser::ChooseType(const QString& typeText) {
    pattern_ = PatternForType(typeText, filter_);
    Refill();
}

void FileChooser::SelectFolder(const QString& folder) {
    folder_ = folder.isEmpty() ? QString() : FolderPath(folder);
    Refill();
}

void FileChooser::ClickHeader(int column) {
    sortColumn_ = NextSortColumn(sortColumn_, column);
    order_ = SortOrder(files_, sortColumn_);
}

void FileChooser::Refill() {
    files_ = folder_.isEmpty() ? std::vector<FileEntry>{} : ListFiles(folder_, pattern_);
    order_ = SortOrder(files_, sortColumn_);
}

bool FileChooser::Ok(const QString& nameText,
                     const std::function<bool(const QString&)>& confirmReplace) {
    const QString name = nameText.left(260).trimmed();
    if (name.isEmpty()) return false;
    // A typed absolute path stands for itself rather than being glued to the folder.
    QString path = name.startsWith(QLatin1Char('/')) ? name : folder_ + name;
    if (!openMode_) path = WithDefaultExtension(path, pattern_);
    resultPath_ = path;
    // Open mode accepts the path without checking it exists. In save mode only an existing file
    // needs confirmReplace, and an empty callback refuses.
    if (openMode_) return true;
    if (!QFileInfo::exists(path)) return true;
    return confirmReplace && confirmReplace(path);
}

}  // namespace dialogs
