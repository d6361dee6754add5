// The DX Summit site's JSON spot list (/api/v1/spots): read into the same listing lines and
// table rows as an HTML listing page, each line written like a cluster's DX spot line.
#pragma once

#include <QByteArray>
#include <QString>

#include "ListingParser.h"

namespace json_listing {

// Whether the URL's path (query left out) ends in /api/v1/spots.
bool IsJsonListingUrl(const QString& url);

// An array of spot objects. Entries without a usable DX call or frequency are left out and
// counted in the note; any other answer gives an error and no lines.
ListingResult Parse(const QByteArray& body);

// "DX de SPOTTER:   14025.0  DXCALL       comment                        1259Z": the
// frequency ends in column 23 and the DX call starts in column 26 when the spotter allows.
QString SpotLine(const QString& spotter, const QString& frequency, const QString& dxCall,
                 const QString& info, const QString& utc);

// "YYYY-MM-DDTHH:MM:SS" as "HHMMZ"; empty when the text is not such a time.
QString UtcText(const QString& isoTime);

// The longest texts taken from an entry.
constexpr int kMaxCallLength = 20;
constexpr int kMaxInfoLength = 200;
// Frequencies (kHz) outside (0, kMaxKHz] are not a spot.
constexpr double kMaxKHz = 1e9;

}  // namespace json_listing
