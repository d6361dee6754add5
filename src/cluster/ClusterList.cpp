/*
 * Reads and writes the fixed-column cluster list. SplitLines cuts the file bytes into Latin-1
 * lines, and ParseLine cuts each line into name, host and port columns. Read chains the two over a
 * capped file read. FormatLine and Write go the other way, and Write only replaces a file that
 * already exists.
 */
#include "ClusterList.h"

#include <QFile>

#include "platform/OwnFile.h"
#include "platform/RegularFile.h"
#include "platform/Text.h"

namespace cluster_list {

std::vector<QString> SplitLines(const QByteArray& bytes) {
    std::vector<QString> lines;
    std::string_view rest(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    while (!rest.empty()) {
        // For CR LF endings the end is the LF, so each line keeps its CR; ParseLine chops it off.
        std::size_t end = platform::LineEnd(rest);
        if (end == std::string_view::npos) {
            // A last line without a line end is kept. A trailing LF adds no empty line, because
            // the loop stops once nothing is left.
            lines.push_back(platform::FromLatin1(rest));
            break;
        }
        lines.push_back(platform::FromLatin1(rest.substr(0, end)));
        rest.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<ClusterEntry> ParseLine(const QString& rawLine) {
    QString line = rawLine;
    while (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // Example: a 15-character name column "DXC" plus padding, a 25-character host column, then
    // "7300" gives name "DXC", the trimmed host, and portText "7300".
    if (line.size() < 40 || line.startsWith(QLatin1Char('#'))) return std::nullopt;
    ClusterEntry e;
    e.name = line.left(15).trimmed();
    e.host = line.mid(15, 25).trimmed();
    e.portText = line.mid(40).trimmed();
    e.port = static_cast<int>(platform::IntegerValue(e.portText));
    return e;
}

std::vector<ClusterEntry> Read(const QString& path) {
    std::vector<ClusterEntry> entries;
    const platform::FileBytes file = platform::ReadSmallFile(path, platform::kListFileCap);
    for (const QString& line : SplitLines(file.bytes))
        if (auto e = ParseLine(line)) entries.push_back(*e);
    return entries;
}

QByteArray FormatLine(const ClusterEntry& e) {
    QString line = e.name.left(15).leftJustified(15, QLatin1Char(' ')) +
                   e.host.left(25).leftJustified(25, QLatin1Char(' ')) + e.portText.left(5) +
                   QStringLiteral("\r\n");
    return platform::ToLatin1(line);
}

bool Write(const QString& path, const std::vector<ClusterEntry>& rows, QString* error) {
    // A missing file is never created.
    if (!QFile::exists(path)) return false;
    QByteArray content;
    // Rows with any empty cell are dropped without a word, so the file can end up with fewer rows
    // than were passed.
    for (const ClusterEntry& e : rows)
        if (!e.name.isEmpty() && !e.host.isEmpty() && !e.portText.isEmpty())
            content += FormatLine(e);
    // The user's list: a link in its place is left as it is, never written through.
    return platform::WriteOwnFile(path, content, platform::InPlace::Refuse, error);
}

std::optional<ClusterEntry> Find(const std::vector<ClusterEntry>& entries, const QString& name) {
    for (const ClusterEntry& e : entries)
        if (e.name == name) return e;
    return std::nullopt;
}

}  // namespace cluster_list
