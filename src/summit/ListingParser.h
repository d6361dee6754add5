// Turns a stored DX Summit listing page into listing lines and table rows (callsign,
// frequency), by the fixed character positions of the column-aligned listing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

// What the parser needs to know of the Summit page.
struct ListingPageState {
    QString currentUrl;
    QString lastListingUrl;
    QString searchUrl;
    QString postUrl;
    bool busy = false;  // a form post waits for its answer
    bool searchPending = false;
    bool postPending = false;
};

struct ListingRow {
    QString callsign;   // column 0, left-aligned
    QString frequency;  // column 1, right-aligned
    // A listing line that is no spot (an announcement, a WWV report): `callsign` holds the
    // whole line, shown across the row.
    bool wholeLine = false;
};

struct ListingResult {
    QStringList rawLines;    // replaces the page's listing lines
    bool fillTable = false;  // the rows below replace the table's data rows
    // One per raw line when fillTable is set; the lines of an announcement or WWV page are
    // rows of their own, each shown whole.
    std::vector<ListingRow> rows;
    bool showNotFound = false;  // "Selected information is not found..." is due
    // Set when the answer cannot be read as a listing at all: the page keeps its lines and
    // table as they are and shows this in its status line.
    QString error;
    // Set when some entries were left out; the rest is a good listing.
    QString note;
};

class ListingParser {
public:
    enum LineClass : int { kNotListing = 0, kSpot = 1, kOtherListing = 2 };

    // The page's stored file; nullopt when it cannot be read or is empty (nothing changes).
    // A file larger than kMaxListingBytes is not read (an error result). A current URL of
    // the site's JSON spot list is read as JSON, anything else as an HTML listing page.
    static std::optional<ListingResult> ParseFile(const QString& path,
                                                  const ListingPageState& state);
    static ListingResult Parse(const QByteArray& file, const ListingPageState& state);

    static QString StripTags(const QString& text);
    // Whether the page shows announcements or WWV/WCY reports, where every line is listing.
    static bool IsAnnouncementPage(const ListingPageState& state);
    static int ClassifyLine(QStringView line, bool announcementPage = false);
    // The row of a retained line: the frequency after the spotter, the callsign after it.
    static ListingRow RowOf(QStringView line);

    static constexpr QChar kBreakMarker = QChar(0xFFA5);
    static constexpr int kLineWidth = 85;
    // The largest answer the page reads: forty times the largest listing the site serves,
    // so that a runaway answer cannot take the program's memory.
    static constexpr qint64 kMaxListingBytes = 4 * 1024 * 1024;
    static QString TooLargeText();
};
