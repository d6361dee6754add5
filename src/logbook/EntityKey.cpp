/*
 * Maps a prefix record, a callsign or an ADIF DXCC field to one entity key: the ADIF number where
 * the database has one, otherwise 1000 plus the record index.
 */
#include "EntityKey.h"

#include <QString>

#include "prefix/CDxccDatabase.h"

std::uint16_t EntityKeyOfRecord(const CDxccDatabase& database, int record) {
    const DxccInfo* info = database.Info(record);
    // Records of 16 characters or fewer name no entity (the "Unknown prefix" line).
    if (!info || database.Records()[record].size() <= 16) return kNoEntityKey;
    if (const int number = database.AdifNumber(record); number > 0)
        return static_cast<std::uint16_t>(number);
    // A record key must stay below the two marker values; record 64534 would give 65534, which is
    // kUnknownNumber, so it is refused.
    if (record + kRecordEntityKeys >= kUnknownNumber) return kNoEntityKey;
    return static_cast<std::uint16_t>(kRecordEntityKeys + record);
}

std::uint16_t EntityKeyOfCall(const CDxccDatabase& database, std::string_view upperCall) {
    return EntityKeyOfRecord(database, database.LookupIndex(upperCall));
}

std::uint16_t EntityKeyOfAdifNumber(const CDxccDatabase& database, std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    // More than four digits is refused before parsing, which also keeps number far from int
    // overflow.
    if (field.empty() || field.size() > 4) return kUnknownNumber;
    int number = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return kUnknownNumber;
        number = number * 10 + (c - '0');
    }
    if (number == 0) return kNoEntityKey;
    return database.KnowsAdifNumber(number) ? static_cast<std::uint16_t>(number) : kUnknownNumber;
}
