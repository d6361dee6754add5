/*
 * Parses the bogus-callsign file into its fragments. When the file does not exist, the built-in
 * fragments are used instead.
 */
#include "BogusList.h"

#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/Text.h"

namespace {
constexpr std::size_t kLongestLine = 20;
constexpr std::size_t kLongestFragment = 15;
}  // namespace

BogusList BuiltInBogusList() { return {"VIDEO", "PIRATE", "INTRUDER", "USA"}; }

BogusList ParseBogusList(std::string_view text) {
    BogusList list;
    while (!text.empty()) {
        std::string_view line = text;
        std::size_t end = platform::LineEnd(text);
        // The last line may have no line end; it is taken whole.
        if (end == std::string_view::npos) {
            text = {};
        } else {
            line = text.substr(0, end);
            text.remove_prefix(end + 1);
        }
        // Counted before trimming: a CR left before the LF makes the line one longer.
        if (line.size() > kLongestLine || line.empty() || line.front() == '#') continue;
        // The cut comes before trimming. "ABCDEFGHIJKLMNOPQR" (18 characters) gives
        // "ABCDEFGHIJKLMNO", and "  USA  " gives "USA". A line of spaces only is dropped.
        std::string_view fragment = platform::Trim(line.substr(0, kLongestFragment));
        if (!fragment.empty()) list.emplace_back(fragment);
    }
    return list;
}

BogusList LoadBogusList(const QString& path) {
    const platform::FileBytes file = platform::ReadSmallFile(path, platform::kListFileCap);
    // Only a missing file falls back to the built-in list; an unreadable one gives no fragments at
    // all.
    if (file.status == platform::FileStatus::Missing) return BuiltInBogusList();
    const QByteArray& bytes = file.bytes;  // empty when the file could not be read
    return ParseBogusList(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString BogusFilePath() { return platform::UrlFile(QStringLiteral("bogus.txt")); }
