#include "ListingParser.h"

#include <QFile>

#include "platform/Text.h"

namespace {

bool Blank(const QString& s, qsizetype i) { return i < s.size() && s[i] == QLatin1Char(' '); }
bool Is(const QString& s, qsizetype i, char c) { return i < s.size() && s[i] == QLatin1Char(c); }
bool Digit(const QString& s, qsizetype i) {
    return i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9');
}

// The first two characters as a day of the month: blanks skipped, digits up to another one.
int LeadingNumber(const QString& line) {
    QString head = line.left(2);
    qsizetype i = 0;
    while (i < head.size() && head[i].isSpace()) ++i;
    int value = 0;
    for (; Digit(head, i); ++i) value = value * 10 + (head[i].unicode() - '0');
    return value;
}

// Cuts the text into lines: each ends at the next LF, or at the next CR when no LF is left;
// the text after the last separator is the last line.
class LineReader {
public:
    explicit LineReader(const QString& text) : text_(text) {}
    bool Next(QString& line) {
        if (done_) return false;
        qsizetype end = noLineFeed_ ? -1 : text_.indexOf(QLatin1Char('\n'), pos_);
        if (end < 0) {
            noLineFeed_ = true;
            end = text_.indexOf(QLatin1Char('\r'), pos_);
        }
        if (end < 0) {
            line = text_.mid(pos_);
            done_ = true;
        } else {
            line = text_.mid(pos_, end - pos_);
            pos_ = end + 1;
        }
        return true;
    }

private:
    const QString& text_;
    qsizetype pos_ = 0;
    bool noLineFeed_ = false;
    bool done_ = false;
};

// The text before the next blank, or empty when no blank follows.
QString BeforeBlank(const QString& text) {
    qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : text.left(blank).trimmed();
}

}  // namespace

QString ListingParser::StripTags(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool outside = true;
    for (QChar c : text) {
        if (c == QLatin1Char('<'))
            outside = false;
        else if (c == QLatin1Char('>'))
            outside = true;
        else if (outside)
            out += c;
    }
    return out;
}

bool ListingParser::IsAnnouncementPage(const ListingPageState& state) {
    if (state.busy) return false;
    QString url = state.currentUrl;
    if (url == state.searchUrl || url == state.postUrl) url = state.lastListingUrl;
    url = url.toLower();
    if (url.isEmpty()) return false;
    for (const char* mark : {"wwv25", "wwv250", "wwv1000", "wwv10000", "ann25", "ann250", "ann1000",
                             "ann10000", "50_wcy", "announcements.aspx"})
        if (url.contains(QLatin1String(mark))) return true;
    return false;
}

int ListingParser::ClassifyLine(const QString& line, bool announcementPage) {
    if (announcementPage) return kOtherListing;
    qsizetype length = line.size();
    if (length == 71 || length == 76 || length == 77)
        return Blank(line, 17) && Blank(line, 64) && Blank(line, 67) ? kSpot : kNotListing;
    if (length >= 80 && length <= 109) {
        if (Blank(line, 22) && Is(line, 20, '.') && Digit(line, 19) && Digit(line, 21))
            return kSpot;
        return Blank(line, 74) && Blank(line, 77) ? kOtherListing : kNotListing;
    }
    int day = LeadingNumber(line);
    return day >= 1 && day <= 31 && Blank(line, 2) && Blank(line, 6) ? kOtherListing : kNotListing;
}

ListingRow ListingParser::RowOf(const QString& line) {
    QString rest = line;
    qsizetype blank = rest.indexOf(QLatin1Char(' '));
    if (blank >= 0) rest.remove(0, blank + 1);
    qsizetype skip = 0;
    while (skip < rest.size() && rest[skip] == QLatin1Char(' ')) ++skip;
    rest.remove(0, skip);
    ListingRow row;
    row.frequency = BeforeBlank(rest);
    rest.remove(0, rest.indexOf(QLatin1Char(' ')) + 1);
    row.callsign = BeforeBlank(rest);
    return row;
}

std::optional<ListingResult> ListingParser::ParseFile(const QString& path,
                                                      const ListingPageState& state) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) return std::nullopt;
    return Parse(bytes, state);
}

ListingResult ListingParser::Parse(const QByteArray& file, const ListingPageState& state) {
    QString text = platform::FromLatin1(std::string_view(file.constData(), file.size()));
    qsizetype pre = text.toLower().indexOf(QLatin1String("<pre>"));
    if (pre >= 0) text.remove(0, pre + 5);
    QString search = text.toLower();
    qsizetype end = search.indexOf(QLatin1String("</pre>"));
    if (end >= 0) text.truncate(end);
    if (search.contains(QLatin1String("not be found")) ||
        search.contains(QLatin1String("invalid or outdated")))
        text = QStringLiteral("The requested URL was not found on this server.");
    text = text.trimmed();
    text.replace(QLatin1String("<br>"), QString(kBreakMarker) + QLatin1String("\r\n"));
    text = StripTags(text);

    ListingResult result;
    bool announcementPage = IsAnnouncementPage(state);
    bool hasSpotLines = false;
    LineReader reader(text);
    QString line;
    while (reader.Next(line)) {
        line = line.trimmed();
        qsizetype marker = line.indexOf(kBreakMarker);
        if (marker >= 0) {
            // A line break ends the listing once it has begun; before that it only ends
            // the page's clutter.
            if (!result.rawLines.isEmpty()) break;
            line.remove(0, marker + 1);
        }
        if (line.contains(QLatin1Char('&'))) {
            line.replace(QLatin1String("&lt;"), QLatin1String("<"));
            line.replace(QLatin1String("&gt;"), QLatin1String(">"));
            line.replace(QLatin1String("&quot;"), QLatin1String("\""));
            line.replace(QLatin1String("&amp;"), QLatin1String("&"));
            line.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
        }
        int lineClass = ClassifyLine(line, announcementPage);
        if (lineClass == kSpot) hasSpotLines = true;
        if (lineClass == kNotListing) continue;
        if (hasSpotLines) {
            line.truncate(kLineWidth);
            while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
        }
        if (!line.isEmpty()) result.rawLines.append(line);
    }

    if (hasSpotLines && !result.rawLines.isEmpty()) {
        result.fillTable = true;
        for (const QString& line : result.rawLines) result.rows.push_back(RowOf(line));
    } else {
        result.showNotFound =
            state.currentUrl == state.searchUrl && !state.searchPending && !state.postPending;
    }
    return result;
}
