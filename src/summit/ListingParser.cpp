/*
 * Reads a stored DX Summit answer into listing lines and table rows. ParseFile caps the size and
 * sends a JSON spot-list URL to json_listing::Parse; any other answer goes to Parse. Parse takes
 * the text between <pre> and </pre>, turns each <br> into a break marker and strips the tags. It
 * then walks the lines with LineReader, decoding entities and dropping control characters before
 * ClassifyLine sorts each line by fixed column positions into spot, other listing or clutter.
 * RowOf turns kept lines into rows, or each line becomes a whole-line row on announcement pages; a
 * search that finds nothing may ask for the not-found message.
 */
#include "ListingParser.h"

#include <QFile>
#include <algorithm>

#include "JsonListing.h"
#include "platform/SafeText.h"
#include "platform/Text.h"

namespace {

// Each check is false past the end of the line, so ClassifyLine can test fixed columns on short
// lines without bounds checks of its own.
bool Blank(QStringView s, qsizetype i) { return i < s.size() && s[i] == QLatin1Char(' '); }
bool Is(QStringView s, qsizetype i, char c) { return i < s.size() && s[i] == QLatin1Char(c); }
bool Digit(QStringView s, qsizetype i) {
    return i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9');
}

// The first two characters as a day of the month: blanks skipped, digits up to another one.
int LeadingNumber(QStringView line) {
    // Only two characters are looked at; e.g. " 7" gives 7, "12" gives 12 and "X1" gives 0.
    QStringView head = line.left(2);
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
    explicit LineReader(QStringView text) : text_(text) {}
    bool Next(QStringView& line) {
        if (done_) return false;
        // Once no LF is left, later calls skip the LF search and split only at CR. So text with
        // CR-only line ends is split at each CR, while in CRLF text each line keeps its CR at the
        // end, which Parse trims.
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
            // pos_ steps past the separator; a separator at the very end therefore yields one
            // more, empty, last line.
            pos_ = end + 1;
        }
        return true;
    }

private:
    QStringView text_;
    qsizetype pos_ = 0;
    bool noLineFeed_ = false;
    bool done_ = false;
};

// The text before the next blank, or empty when no blank follows.
QString BeforeBlank(QStringView text) {
    // E.g. "14025.0  K1ABC x" gives "14025.0", while a final word with no blank after it, such as
    // "K1ABC", gives empty.
    qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : text.left(blank).trimmed().toString();
}

// The markers the parser looks for are plain ASCII, and lower-casing a Latin-1 letter never
// makes an ASCII one: a lower-case copy of the bytes finds them where a lower-case copy of
// the whole text would, for a fraction of the work.
QByteArray AsciiLower(const QByteArray& bytes) {
    QByteArray lower(bytes.size(), Qt::Uninitialized);
    char* out = lower.data();
    // Adding 32 moves 'A' to 'Z' onto 'a' to 'z'; bytes of 0x80 and up are negative as char and
    // pass through unchanged, so offsets match the original.
    for (char c : bytes) *out++ = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return lower;
}

}  // namespace

QString ListingParser::StripTags(const QString& text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* o = out.data();
    // Everything from '<' to the next '>' is dropped, a stray '>' outside a tag is dropped too,
    // and an unclosed '<' drops the rest of the text; the result is never longer than the input,
    // so out is sized once and truncated at the end.
    bool outside = true;
    for (QChar c : text) {
        if (c == QLatin1Char('<'))
            outside = false;
        else if (c == QLatin1Char('>'))
            outside = true;
        else if (outside)
            *o++ = c;
    }
    out.truncate(o - out.constData());
    return out;
}

bool ListingParser::IsAnnouncementPage(const ListingPageState& state) {
    if (state.busy) return false;
    QString url = state.currentUrl;
    // A search or post answer shows under its own URL, so the listing last asked for decides the
    // kind of page.
    if (url == state.searchUrl || url == state.postUrl) url = state.lastListingUrl;
    url = url.toLower();
    if (url.isEmpty()) return false;
    // A match anywhere in the lower-cased URL makes it an announcement page.
    for (const char* mark : {"wwv25", "wwv250", "wwv1000", "wwv10000", "ann25", "ann250", "ann1000",
                             "ann10000", "50_wcy", "announcements.aspx"})
        if (url.contains(QLatin1String(mark))) return true;
    return false;
}

int ListingParser::ClassifyLine(QStringView line, bool announcementPage) {
    // On announcement pages every line is kept and none is read for spot columns.
    if (announcementPage) return kOtherListing;
    qsizetype length = line.size();
    // A line of 71, 76 or 77 characters is a spot when indices 17, 64 and 67 are blank; any other
    // line of those lengths is dropped.
    if (length == 71 || length == 76 || length == 77)
        return Blank(line, 17) && Blank(line, 64) && Blank(line, 67) ? kSpot : kNotListing;
    if (length >= 80 && length <= 109) {
        // A line of 80 to 109 characters is a spot when it has a digit, '.' and a digit at indices
        // 19 to 21 and a blank at 22, as a frequency with one decimal ending at index 21 has.
        if (Blank(line, 22) && Is(line, 20, '.') && Digit(line, 19) && Digit(line, 21))
            return kSpot;
        return Blank(line, 74) && Blank(line, 77) ? kOtherListing : kNotListing;
    }
    // Lines of any other length are kept only when they start with a day 1 to 31 and indices 2 and
    // 6 are blank; e.g. "12" followed by a blank, three characters and a blank.
    int day = LeadingNumber(line);
    return day >= 1 && day <= 31 && Blank(line, 2) && Blank(line, 6) ? kOtherListing : kNotListing;
}

ListingRow ListingParser::RowOf(QStringView line) {
    // Skips the first word and the blanks after it, then takes the next word as the frequency and
    // the one after as the callsign; e.g. "W1AW     14025.0  K1ABC  QSX up" gives 14025.0 and
    // K1ABC. Each word needs a blank after it, so a callsign that ends the trimmed line comes out
    // empty.
    QStringView rest = line;
    qsizetype blank = rest.indexOf(QLatin1Char(' '));
    if (blank >= 0) rest = rest.mid(blank + 1);
    qsizetype skip = 0;
    while (skip < rest.size() && rest[skip] == QLatin1Char(' ')) ++skip;
    rest = rest.mid(skip);
    ListingRow row;
    row.frequency = BeforeBlank(rest);
    // With no blank after the frequency, indexOf gives -1 and rest stays as it was; BeforeBlank
    // then finds no blank and the callsign is empty.
    rest = rest.mid(rest.indexOf(QLatin1Char(' ')) + 1);
    row.callsign = BeforeBlank(rest);
    return row;
}

QString ListingParser::TooLargeText() {
    return QStringLiteral("The answer is too large to show (over %1 KB)")
        .arg(kMaxListingBytes / 1024);
}

std::optional<ListingResult> ListingParser::ParseFile(const QString& path,
                                                      const ListingPageState& state) {
    QFile file(path);
    // An empty path or a file that cannot be opened gives nullopt, and the page keeps what it
    // shows.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The size is checked before reading, so an oversized answer is never loaded; the read below
    // is capped as well.
    if (file.size() > kMaxListingBytes) {
        ListingResult tooLarge;
        tooLarge.error = TooLargeText();
        return tooLarge;
    }
    QByteArray bytes = file.read(kMaxListingBytes);
    if (bytes.isEmpty()) return std::nullopt;
    // The current URL, not the content, decides between JSON and HTML.
    if (json_listing::IsJsonListingUrl(state.currentUrl)) return json_listing::Parse(bytes);
    return Parse(bytes, state);
}

ListingResult ListingParser::Parse(const QByteArray& file, const ListingPageState& state) {
    // Markers are searched in a lower-cased copy with the same offsets, so the positions found
    // there cut the original bytes.
    const QByteArray lower = AsciiLower(file);
    const qsizetype pre = lower.indexOf("<pre>");
    // With no <pre>, the text starts at the beginning; with no </pre> after it, it runs to the
    // end.
    const qsizetype begin = pre >= 0 ? pre + 5 : 0;
    qsizetype end = lower.indexOf("</pre>", begin);
    if (end < 0) end = file.size();
    // The server's error pages are recognised by what they say anywhere after "<pre>".
    QString text;
    // Either phrase after the start replaces the whole text with one line; it is a line no class
    // keeps, so no listing comes of it.
    if (lower.indexOf("not be found", begin) >= 0 ||
        lower.indexOf("invalid or outdated", begin) >= 0)
        text = QStringLiteral("The requested URL was not found on this server.");
    else
        text = platform::FromLatin1(std::string_view(file.constData() + begin, end - begin));
    text = std::move(text).trimmed();
    // Each <br> puts the marker at the end of the text before it and starts a new line, so the
    // line that held that text carries the marker.
    if (text.contains(QLatin1String("<br>")))
        text.replace(QLatin1String("<br>"), QString(kBreakMarker) + QLatin1String("\r\n"));
    text = StripTags(text);

    ListingResult result;
    bool announcementPage = IsAnnouncementPage(state);
    bool hasSpotLines = false;
    LineReader reader(text);
    QStringView view;
    QString decoded;
    QString cleaned;
    while (reader.Next(view)) {
        view = view.trimmed();
        qsizetype marker = view.indexOf(kBreakMarker);
        // Before any line is kept, the text up to the marker is dropped and whatever follows it on
        // that line is read on; once lines are kept, a marked line ends the listing and is itself
        // dropped.
        if (marker >= 0) {
            // A line break ends the listing once it has begun; before that it only ends
            // the page's clutter.
            if (!result.rawLines.isEmpty()) break;
            view = view.mid(marker + 1);
        }
        if (view.contains(QLatin1Char('&'))) {
            decoded = view.toString();
            decoded.replace(QLatin1String("&lt;"), QLatin1String("<"));
            decoded.replace(QLatin1String("&gt;"), QLatin1String(">"));
            decoded.replace(QLatin1String("&quot;"), QLatin1String("\""));
            // &amp; is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
            decoded.replace(QLatin1String("&amp;"), QLatin1String("&"));
            decoded.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
            view = decoded;
        }
        // Escape sequences and other control characters never reach the lines or the table.
        if (std::any_of(view.begin(), view.end(), [](QChar c) {
                return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
            })) {
            // Replacing the characters can leave blanks at the ends, hence the second trim.
            cleaned = platform::WithoutControlCharacters(view.toString()).trimmed();
            view = cleaned;
        }
        int lineClass = ClassifyLine(view, announcementPage);
        if (lineClass == kSpot) hasSpotLines = true;
        if (lineClass == kNotListing) continue;
        // From the first spot line on, every kept line is cut to kLineWidth (85) characters and
        // loses its trailing blanks; lines kept before it stay whole.
        if (hasSpotLines) {
            view.truncate(std::min<qsizetype>(view.size(), kLineWidth));
            while (!view.isEmpty() && view.back().isSpace()) view.chop(1);
        }
        if (!view.isEmpty()) result.rawLines.append(view.toString());
    }

    // Spot rows come from RowOf; on an announcement page each line is a whole-line row; otherwise
    // no rows are given and the table is left as it is.
    if (hasSpotLines && !result.rawLines.isEmpty()) {
        result.fillTable = true;
        result.rows.reserve(static_cast<std::size_t>(result.rawLines.size()));
        for (const QString& line : result.rawLines) result.rows.push_back(RowOf(line));
    } else if (announcementPage && !result.rawLines.isEmpty()) {
        result.fillTable = true;
        result.rows.reserve(static_cast<std::size_t>(result.rawLines.size()));
        for (const QString& line : result.rawLines) result.rows.push_back({line, {}, true});
    } else {
        // The not-found message is only for a search answer with no search or post still waiting.
        result.showNotFound =
            state.currentUrl == state.searchUrl && !state.searchPending && !state.postPending;
    }
    return result;
}
