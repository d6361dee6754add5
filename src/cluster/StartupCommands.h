// Commands sent to a cluster after each login, kept beside clusters.txt in url/startup.txt:
// one "name:command" line per command, CR LF, in the order they are sent; "#" comments.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <map>

namespace startup_commands {

// Every cluster's commands, by name (letter case counts), each list in file order. The file
// is read as the other lists are (a regular file within their size, or nothing, and the user
// told why). A command holding a control character is left out, and the user told which
// lines once: a CR or a NUL inside it would reach the node as a line of its own.
std::map<QString, QStringList> Read(const QString& path);
// The commands of one cluster; empty when none or when the file is missing.
QStringList For(const QString& path, const QString& clusterName);
// Replaces the file's content with these lists; creates the file when it is missing. A link or
// a special file in its place is left as it is; a failure is reported to the user.
bool Write(const QString& path, const std::map<QString, QStringList>& commands);

// The file's text as Read takes it, and the numbers (from 1) of the lines left out for a
// control character.
std::map<QString, QStringList> Parse(const QByteArray& text, QList<int>* refusedLines = nullptr);
// The file's text for these lists, as Write stores it: empty lists, blank commands and
// commands with control characters left out.
QByteArray Format(const std::map<QString, QStringList>& commands);

// True when the text holds a character below a space or DEL: nothing a command may hold.
bool HoldsControlCharacter(const QString& text);

}  // namespace startup_commands
