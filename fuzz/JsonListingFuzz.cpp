// The DX Summit site's JSON spot list, whatever a server sends as it.
#include <QByteArray>
#include <cstdint>

#include "summit/JsonListing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ListingResult result = json_listing::Parse(body);
    if (!result.error.isEmpty() && !result.rawLines.isEmpty()) __builtin_trap();
    return 0;
}
