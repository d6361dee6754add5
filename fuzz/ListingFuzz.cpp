// The DX Summit listing parser takes whatever a web server sends.
#include <QByteArray>
#include <cstdint>

#include "summit/ListingParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte chooses what the page was waiting for; the rest is the page.
    const unsigned choice = data[0];
    ListingPageState state;
    state.currentUrl = (choice & 1) ? QStringLiteral("http://h/DxSpots.aspx?count=25")
                                    : QStringLiteral("http://h/DxAnn.aspx");
    state.lastListingUrl = state.currentUrl;
    state.searchUrl = QStringLiteral("http://h/Search.aspx");
    state.postUrl = QStringLiteral("http://h/SendSpot.aspx");
    state.busy = choice & 2;
    state.searchPending = choice & 4;
    state.postPending = choice & 8;
    const QByteArray page(reinterpret_cast<const char*>(data) + 1,
                          static_cast<qsizetype>(size - 1));
    ListingResult result = ListingParser::Parse(page, state);
    if (result.fillTable && result.rows.size() != static_cast<std::size_t>(result.rawLines.size()))
        __builtin_trap();
    return 0;
}
