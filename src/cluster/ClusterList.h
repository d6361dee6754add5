// The cluster list file clusters.txt: fixed columns for name, host and port.
#pragma once

#include <QString>
#include <optional>
#include <vector>

struct ClusterEntry {
    QString name;      // characters 0-14, trimmed
    QString host;      // characters 15-39, trimmed
    QString portText;  // characters 40 to the line end, trimmed
    int port = 0;      // the integer value of portText
};

namespace cluster_list {

// The entries of the file in file order; empty when it is missing.
std::vector<ClusterEntry> Read(const QString& path);
// One file line as an entry; nullopt for comments and lines shorter than 40 characters.
std::optional<ClusterEntry> ParseLine(const QString& line);
// Replaces the content of an existing file with the rows whose three cells are non-empty.
// False when the file does not exist or cannot be written (the old content then stays); a
// symbolic link or a special file in its place is not written.
bool Write(const QString& path, const std::vector<ClusterEntry>& rows, QString* error = nullptr);
// The entry line as written: name cut/padded to 15, host to 25, port cut to 5, CR LF.
QByteArray FormatLine(const ClusterEntry& entry);
// The first entry whose name equals `name` exactly.
std::optional<ClusterEntry> Find(const std::vector<ClusterEntry>& entries, const QString& name);
// Lines of an 8-bit text: a line ends at LF; where the rest holds no LF, at CR.
std::vector<QString> SplitLines(const QByteArray& bytes);

}  // namespace cluster_list
