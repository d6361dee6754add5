#include "StartupCommands.h"

#include <QFile>

#include "ClusterList.h"
#include "platform/Text.h"
#include "spots/LogFile.h"

namespace startup_commands {

std::map<QString, QStringList> Read(const QString& path) {
    std::map<QString, QStringList> commands;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return commands;
    for (QString line : cluster_list::SplitLines(f.readAll())) {
        while (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.startsWith(QLatin1Char('#'))) continue;
        // Cluster names hold no colon: the first one ends the name.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) continue;
        const QString command = line.mid(colon + 1).trimmed();
        if (!command.isEmpty()) commands[line.left(colon).trimmed()] << command;
    }
    return commands;
}

QStringList For(const QString& path, const QString& clusterName) {
    auto all = Read(path);
    auto it = all.find(clusterName);
    return it == all.end() ? QStringList() : it->second;
}

bool Write(const QString& path, const std::map<QString, QStringList>& commands) {
    QByteArray content = "# Sent after each login: cluster name, a colon, the command.\r\n";
    for (const auto& [name, list] : commands)
        for (const QString& command : list)
            if (!command.trimmed().isEmpty())
                content += platform::ToLatin1(name + QLatin1Char(':') + command.trimmed()) + "\r\n";
    return log_file::Write(path, content, QByteArray(), nullptr);
}

}  // namespace startup_commands
