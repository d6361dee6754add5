/*
 * Reads a folder's subfolder names and its matching files through QDir, with no sorting beyond
 * QDir's case-insensitive name order. Sorted views are computed separately as index lists, so
 * sorting never reorders the FileEntry vector itself. NextSortColumn turns header taps into the
 * signed sort column that SortOrder takes.
 */
#include "FolderListing.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

namespace dialogs {

QStringList Subfolders(const QString& folder) {
    // NoDotAndDotDot leaves out the "." and ".." entries.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

std::vector<FileEntry> ListFiles(const QString& folder, const QString& pattern) {
    // Without QDir::CaseSensitive the pattern matches "LOG.TXT" as "*.txt" does.
    QDir dir(folder, pattern, QDir::Name | QDir::IgnoreCase, QDir::Files);
    std::vector<FileEntry> files;
    const QFileInfoList entries = dir.entryInfoList();
    files.reserve(entries.size());
    for (const QFileInfo& info : entries) {
        // QFileInfo::size is signed; the cast stores it as unsigned.
        files.push_back(FileEntry{info.fileName(), static_cast<std::uint64_t>(info.size()),
                                  info.lastModified()});
    }
    return files;
}

std::vector<int> SortOrder(const std::vector<FileEntry>& files, int sortColumn) {
    std::vector<int> order(files.size());
    // The order starts as 0, 1, 2 ... (the listed order). It is returned as is for column 0 or any
    // column outside 1..3.
    std::iota(order.begin(), order.end(), 0);
    const int column = sortColumn < 0 ? -sortColumn : sortColumn;
    if (column < 1 || column > 3) return order;
    // Negative below means a before b in ascending order.
    auto compare = [&](const FileEntry& a, const FileEntry& b) -> int {
        switch (column) {
            case 1:
                return a.name.compare(b.name, Qt::CaseInsensitive);
            case 2:
                return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
            default:
                return a.lastWrite < b.lastWrite ? -1 : (b.lastWrite < a.lastWrite ? 1 : 0);
        }
    };
    const bool descending = sortColumn < 0;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compare(files[a], files[b]);
        // Descending flips the comparison instead of reversing the result, so equal entries keep
        // their listed order in both directions under stable_sort.
        return descending ? c > 0 : c < 0;
    });
    return order;
}

int NextSortColumn(int sortColumn, int column) {
    // With sortColumn 2 (size ascending), tapping column 1 gives -2. Tapping it again gives 2,
    // since -2 is not 2. Tapping column 0 gives 1.
    return sortColumn == column + 1 ? -(column + 1) : column + 1;
}

QString FolderPath(const QString& path) {
    QString result = path;
    while (result.endsWith(QLatin1Char('/'))) result.chop(1);
    return result + QLatin1Char('/');
}

}  // namespace dialogs
