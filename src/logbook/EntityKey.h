// The number a log's QSOs and the spots share for an entity: the ADIF entity number that
// logging programs write in a QSO's DXCC field, where the prefix data carries it; for a record
// without one (prefix data of the user's own), a number of that record above every ADIF one.
#pragma once

#include <cstdint>
#include <string_view>

class CDxccDatabase;

inline constexpr std::uint16_t kNoEntityKey = 0xFFFF;
inline constexpr int kRecordEntityKeys = 1000;

// kNoEntityKey for a record that is no entity (or no record).
std::uint16_t EntityKeyOfRecord(const CDxccDatabase& database, int record);
// The entity of a callsign by its prefix (upper case, as the DXCC page compares).
std::uint16_t EntityKeyOfCall(const CDxccDatabase& database, std::string_view upperCall);
// The entity an ADIF DXCC field names, when the prefix data knows that number; kNoEntityKey for
// entity 0 (no DXCC entity: a ship at sea), nullopt-like kUnknownNumber for a number the data
// does not know (the QSO's call decides then).
inline constexpr std::uint16_t kUnknownNumber = 0xFFFE;
std::uint16_t EntityKeyOfAdifNumber(const CDxccDatabase& database, std::string_view field);
