// The spot reader takes whatever a node sends as a spot listing (sh/dx), a CC11 line or a
// "DX de" line. A spot read from a listing row or a CC11 line is listed as the "DX de" line
// written for it: that line must read back as the same spot, and a "DX de" line's spot must
// give the table the same parts whichever way they are read.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SafeText.h"
#include "spots/DxSpot.h"
#include "spots/SpotDetails.h"
#include "spots/SpotReader.h"

namespace {

using spot_reader::Reading;
using spot_reader::SpotFields;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool Within(std::string_view part, std::string_view line) {
    return part.empty() ||
           (part.data() >= line.data() && part.data() + part.size() <= line.data() + line.size());
}

void CheckWrittenLine(const SpotFields& fields, bool timeKnown) {
    const std::string written = spot_reader::WriteDxDeLine(fields);
    const DxSpot spot = DxSpot::FromLine(written);
    Check(spot.dxCall() == fields.dxCall);
    Check(spot.freqText() == fields.freqText);
    Check(spot.freqKHz == fields.kHz);
    const SpotLineParts parts = ReadSpotLineParts(written);
    Check(parts.spotter == fields.spotter);
    // Without a time the comment's own last word may read as one.
    if (timeKnown) {
        Check(parts.comment == fields.comment);
        Check(parts.minuteOfDay == fields.minuteOfDay);
    }
}

void ReadLine(std::string_view line) {
    SpotFields fields;
    if (spot_reader::ReadListingRow(line, fields) == Reading::Spot) {
        Check(Within(fields.dxCall, line) && Within(fields.comment, line));
        Check(fields.kHz >= 1 && fields.minuteOfDay >= 0);
        CheckWrittenLine(fields, true);
    }
    if (spot_reader::ReadCc11Line(line, fields) == Reading::Spot)
        CheckWrittenLine(fields, !fields.time.empty());
    // A spot keeps its line without the white space at its end, as the stream hands it over.
    const DxSpot spot = DxSpot::FromLine(line);
    if (spot_reader::ReadDxDeLine(spot.line, fields) == Reading::Spot) {
        const SpotLineParts byLine = ReadSpotLineParts(spot.line);
        Check(byLine.spotter == fields.spotter && byLine.comment == fields.comment);
        if (!spot.dxCall().empty()) {
            const SpotLineParts bySpot = ReadSpotLineParts(spot);
            Check(bySpot.spotter == byLine.spotter && bySpot.comment == byLine.comment &&
                  bySpot.minuteOfDay == byLine.minuteOfDay);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    ReadLine(line);
    // As the stream processing reads it: without control characters.
    platform::RemoveControlCharacters(line);
    Check(!platform::HasControlCharacters(line));
    ReadLine(line);
    return 0;
}
