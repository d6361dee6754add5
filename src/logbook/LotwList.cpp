/*
 * Builds a set of call hashes from a list file of calls, one per line, and answers whether a call
 * is in it. Load checks and reads the file, then hands its text to FromText. FromText cuts each
 * line at its first comma, drops blanks and tabs around it, skips comments and very short lines,
 * and hashes what is left with LogCallHash. Load returns an empty list, and sets the error text,
 * when it cannot read the file.
 */
#include "LotwList.h"

#include "LogQso.h"
#include "platform/RegularFile.h"

namespace {
// lotw1.txt holds some 130,000 calls in about 1 MB; a list ten times that is no such list.
constexpr qint64 kLongestList = 16 * 1024 * 1024;
}  // namespace

const QString& LotwList::ShippedFile() {
    static const QString path = QStringLiteral("/usr/share/cqrlog/ctyfiles/lotw1.txt");
    return path;
}

LotwList LotwList::FromText(std::string_view text) {
    LotwList list;
    std::size_t start = 0;
    while (start < text.size()) {
        // CR and LF both end a line. A CRLF pair leaves an empty line between them, which the
        // length test below skips.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Past the last line, start becomes size + 1 and ends the loop.
        start = end + 1;
        if (const std::size_t comma = line.find(','); comma != std::string_view::npos)
            line = line.substr(0, comma);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        // Lines under three characters are skipped, so a blank line or a stray "A1" adds nothing.
        if (line.size() < 3 || line.front() == '#') continue;
        list.calls_.Insert(LogCallHash(line));
    }
    return list;
}

// Read on the log book's worker: nothing is shown from here, the caller tells the user.
LotwList LotwList::Load(const QString& path, QString* error) {
    // Every failure returns an empty list and writes `error` only when the caller passed one.
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        return LotwList{};
    };
    platform::RegularFile file;
    switch (file.OpenQuietly(path)) {
        case platform::FileStatus::Ok:
            break;
        case platform::FileStatus::Missing:
            return fail(QStringLiteral("%1: not found.").arg(path));
        case platform::FileStatus::NotRegular:
            return fail(QStringLiteral("%1: not read: it is no regular file.").arg(path));
        default:
            return fail(QStringLiteral("%1: cannot be read.").arg(path));
    }
    // Size is checked before the buffer is allocated, so an oversized file is never read in.
    if (file.Size() > kLongestList)
        return fail(QStringLiteral("%1: not read: larger than 16 MB, which no list of calls is.")
                        .arg(path));
    std::string text(static_cast<std::size_t>(file.Size()), '\0');
    qint64 got = 0;
    while (got < static_cast<qint64>(text.size())) {
        const qint64 n = file.Read(text.data() + got, static_cast<qint64>(text.size()) - got);
        if (n < 0) return fail(QStringLiteral("%1: cannot be read.").arg(path));
        // A read of 0 before the expected size means the file got shorter; the text is cut to what
        // arrived.
        if (n == 0) break;
        got += n;
    }
    text.resize(static_cast<std::size_t>(got));
    LotwList list = FromText(text);
    // The path is kept only on success; a failed load leaves it empty.
    list.path_ = path;
    return list;
}

bool LotwList::Uploads(std::string_view call) const {
    // An empty list answers false without hashing the call.
    return calls_.Size() > 0 && calls_.Contains(LogCallHash(call));
}
