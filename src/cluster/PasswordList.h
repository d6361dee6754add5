// Stored cluster passwords in url/pwl.txt: "name:password" lines, CR LF, "#" comments.
// The file is kept readable by its owner only.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace password_list {

// Which cluster a line of the file belongs to: the whole name in front of one of its
// colons. Names may hold colons (older lists), so when several fit, the longest of the
// names given wins ("GB7:8000:secret" belongs to GB7:8000 when that cluster is known, and
// never to GB7); when none fits, the text before the first colon. Empty for comments and
// lines without a colon.
QString EntryName(const QString& line, const QStringList& knownNames);

// The password stored for exactly this cluster name (letter case counts); nullopt when none
// or when the file is missing. `knownNames` are the other clusters' names.
std::optional<QString> Lookup(const QString& path, const QString& clusterName,
                              const QStringList& knownNames = {});
// Appends "name:password" CR LF; the file is created readable by its owner only.
bool Append(const QString& path, const QString& clusterName, const QString& password);
// The cluster's password from now on: its first entry is rewritten (later ones of the same
// name go), or an entry is appended. Comments and other entries stay as they are.
bool Store(const QString& path, const QString& clusterName, const QString& password,
           const QStringList& knownNames = {});
// Removes every entry of these clusters; the rest of the file stays.
bool Forget(const QString& path, const QStringList& clusterNames,
            const QStringList& knownNames = {});
// The names that have a password stored, in file order, each once.
QStringList Names(const QString& path, const QStringList& knownNames = {});

}  // namespace password_list
