// Stored cluster passwords in url/pwl.txt: "name:password" lines, only ever appended.
#pragma once

#include <QString>
#include <optional>

namespace password_list {

// The password stored for exactly this cluster name; nullopt when none (or the file is
// missing). Only an entry whose text before its first colon is the name counts, so a
// password stored for one cluster is never offered to another whose name is a part of it.
std::optional<QString> Lookup(const QString& path, const QString& clusterName);
// Appends "name:password" CR LF; the file is created readable by its owner only.
bool Append(const QString& path, const QString& clusterName, const QString& password);

}  // namespace password_list
