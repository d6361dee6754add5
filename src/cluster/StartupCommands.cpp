/*
 * Reads and writes the per-cluster startup command file. Read loads the file within a size cap and
 * hands its bytes to Parse. Parse keeps "name:command" lines grouped by the exact name, in file
 * order, and collects the line numbers of commands it refuses for holding a control character.
 * Read reports those refused lines once. For picks one cluster's list from a fresh Read. Format
 * builds the text back with CR LF line ends and a header comment, and Write stores it, reporting
 * any failure.
 */
#include "StartupCommands.h"

#include <QDir>
#include <QList>

#include "ClusterList.h"
#include "platform/OwnFile.h"
#include "platform/RegularFile.h"
#include "platform/Text.h"

namespace startup_commands {

namespace {

QString RefusedLinesText(const QString& path, const QList<int>& lines) {
    QStringList numbers;
    for (int line : lines) numbers << QString::number(line);
    const QString name = QDir::toNativeSeparators(path);
    if (lines.size() == 1)
        return QStringLiteral(
                   "Line %1 of %2 holds a control character.\r\nOrvale does not "
                   "send that command.")
            .arg(numbers.first(), name);
    return QStringLiteral(
               "Lines %1 of %2 hold control characters.\r\nOrvale does not send "
               "those commands.")
        .arg(numbers.join(QStringLiteral(", ")), name);
}

}  // namespace

bool HoldsControlCharacter(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

std::map<QString, QStringList> Parse(const QByteArray& text, QList<int>* refusedLines) {
    std::map<QString, QStringList> commands;
    int number = 0;
    for (QString line : cluster_list::SplitLines(text)) {
        // Counted before any line is skipped, so the numbers match the file's own lines from 1.
        ++number;
        while (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.startsWith(QLatin1Char('#'))) continue;
        // Cluster names hold no colon: the first one ends the name.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Skips a line with no colon (-1) or with an empty name (0), such as ":sh/dx", without
        // reporting it.
        if (colon <= 0) continue;
        // For "K1 :  set/page 0 " the command is "set/page 0". Trimming happens first, so blanks
        // at the ends are never refused.
        const QString command = line.mid(colon + 1).trimmed();
        if (command.isEmpty()) continue;
        if (HoldsControlCharacter(command)) {
            if (refusedLines) *refusedLines << number;
            continue;
        }
        // A name that appears on several lines collects all of its commands in one list, in file
        // order.
        commands[line.left(colon).trimmed()] << command;
    }
    return commands;
}

std::map<QString, QStringList> Read(const QString& path) {
    // A FIFO, a device or a huge file in its place must neither hang a login nor fill memory.
    const platform::FileBytes file = platform::ReadSmallFile(path, platform::kListFileCap);
    // A missing or rejected file yields no commands at all.
    if (!file) return {};
    QList<int> refused;
    std::map<QString, QStringList> commands = Parse(file.bytes, &refused);
    // Read at every login: once told, the user is not told again at each reconnection.
    if (!refused.isEmpty()) platform::ReportFileProblemOnce(RefusedLinesText(path, refused));
    return commands;
}

QStringList For(const QString& path, const QString& clusterName) {
    auto all = Read(path);
    auto it = all.find(clusterName);
    // The lookup is case-sensitive: "k1abc" does not find "K1ABC".
    return it == all.end() ? QStringList() : it->second;
}

QByteArray Format(const std::map<QString, QStringList>& commands) {
    QByteArray content = "# Sent after each login: cluster name, a colon, the command.\r\n";
    for (const auto& [name, list] : commands)
        for (const QString& command : list)
            if (!command.trimmed().isEmpty() && !HoldsControlCharacter(command.trimmed()))
                content += platform::ToLatin1(name + QLatin1Char(':') + command.trimmed()) + "\r\n";
    return content;
}

bool Write(const QString& path, const std::map<QString, QStringList>& commands) {
    QString error;
    if (platform::WriteOwnFile(path, Format(commands), platform::InPlace::Refuse, &error))
        return true;
    platform::ReportFileProblem(QStringLiteral("The file %1 could not be saved.\r\n%2")
                                    .arg(QDir::toNativeSeparators(path), error));
    return false;
}

}  // namespace startup_commands
