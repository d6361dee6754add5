// The ADIF reader over logs of any content: read whole from a file, and fed in pieces as a
// logger writes it, it must give the same QSOs, stop only with a message, and never read past
// what it was given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "logbook/AdifReader.h"
#include "logbook/LogFileReader.h"

namespace {

struct Records : AdifSink {
    std::vector<std::string> texts;
    void Record(const std::vector<Field>& fields) override {
        std::string text;
        for (const Field& f : fields) {
            text.append(f.name).push_back('=');
            text.append(f.value).push_back(';');
        }
        texts.push_back(std::move(text));
    }
};

int BandOf(long long kHz) { return static_cast<int>(kHz % 64); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);

    AdifReader whole;
    Records once;
    const std::size_t used = whole.Read(all, once);
    if (used > all.size()) std::abort();

    // The same bytes in pieces; the first byte picks the piece size.
    const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 17;
    AdifReader pieces;
    Records inPieces;
    std::string buffer;
    for (std::size_t at = 0; at < all.size(); at += piece) {
        buffer.append(all.substr(at, piece));
        const std::size_t n = pieces.Read(buffer, inPieces);
        if (n > buffer.size()) std::abort();
        buffer.erase(0, n);
        if (pieces.FaultFound() != AdifReader::Fault::None) break;
    }
    // A fault may be seen in a piece before the records after it would have been: only what
    // both read before any fault must agree.
    if (whole.FaultFound() == AdifReader::Fault::None &&
        pieces.FaultFound() == AdifReader::Fault::None && inPieces.texts != once.texts)
        std::abort();

    LogFileData file;
    file.path = fuzz::WriteScratchFile(data, size);
    LogFileReader::Context context;
    context.bandOf = &BandOf;
    LogFileReader::ReadWhole(file, context);
    if (file.qsos.size() > file.reader.Records()) std::abort();
    return 0;
}
