// The prefix lookups over data files and queries of any content: the first line of the input
// is the query, the rest is both DXCC.dat and IOTA.dat.
#include <QString>
#include <cstdint>

#include "FuzzSupport.h"
#include "prefix/CDxccDatabase.h"
#include "prefix/DxccQuery.h"
#include "prefix/IotaLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = all.find('\n');
    const std::string_view query = all.substr(0, newline);
    const std::string_view file =
        newline == all.npos ? std::string_view() : all.substr(newline + 1);

    const QString path =
        fuzz::WriteScratchFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    CDxccDatabase database;
    database.LoadRecordsFromFile(path);
    const QString text = QString::fromLatin1(query.data(), static_cast<qsizetype>(query.size()));
    RunDxccQuery(text, database, path);
    database.LookupCallsign(text);
    CDxccDatabase::ParseRecord(text);
    QString out;
    LookupIota(text, path, database, out);
    return 0;
}
