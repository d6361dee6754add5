// Commands sent to a cluster after each login, kept beside clusters.txt in url/startup.txt:
// one "name:command" line per command, CR LF, in the order they are sent; "#" comments.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace startup_commands {

// Every cluster's commands, by name (letter case counts), each list in file order.
std::map<QString, QStringList> Read(const QString& path);
// The commands of one cluster; empty when none or when the file is missing.
QStringList For(const QString& path, const QString& clusterName);
// Replaces the file's content with these lists (empty lists and blank commands left out);
// creates the file when it is missing.
bool Write(const QString& path, const std::map<QString, QStringList>& commands);

}  // namespace startup_commands
