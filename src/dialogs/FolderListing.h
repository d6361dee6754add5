// Reading folders for the file chooser: the visible subfolders of a folder, the visible files
// matching a pattern, and the list's sort order over them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace dialogs {

struct FileEntry {
    QString name;
    std::uint64_t size = 0;
    QDateTime lastWrite;
};

// Folder paths end in '/' ("/" for the root). Hidden entries (names starting with '.') are
// left out; a folder that cannot be read gives an empty result. Both come in name order,
// ignoring case, which is the list's order while it is unsorted.
QStringList Subfolders(const QString& folder);
std::vector<FileEntry> ListFiles(const QString& folder, const QString& pattern);

// Sort columns: 0 none, +1/+2/+3 ascending by name/size/date, negative for descending.
// The result holds indexes into `files`; equal entries keep their listed order.
std::vector<int> SortOrder(const std::vector<FileEntry>& files, int sortColumn);

// A tap on the header of 0-based `column`: a new column sorts ascending, the same column
// again flips the direction.
int NextSortColumn(int sortColumn, int column);

// The folder path with exactly one trailing '/'.
QString FolderPath(const QString& path);

}  // namespace dialogs
