// The DXCC prefix database: entity records read from DXCC.dat and the callsign-to-entity rules.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PrefixIndex.h"

// The fields of one record as text, with the GMT offset turned into hours and minutes.
struct DxccInfo {
    QString country;
    QString cqZone;
    QString ituZone;
    QString location;
    QString gmtText;
    QString continent;
    int gmtHours = 0;
    // Carries the sign itself when the hours are 0 (-0.5 gives 0 and -30).
    int gmtMinutes = 0;
};

// What the information block says of a record that names no entity.
inline const QString kUnknownPrefixText = QStringLiteral("Unknown prefix");

class CDxccDatabase {
public:
    enum class Variant { callsign, island };

    // Record fields are read only from this many leading characters.
    static constexpr int kRecordFieldLength = 68;
    // LookupIndex answers: no entity, or no answer at all (short call, no records).
    static constexpr int kNoEntity = -1;
    static constexpr int kNoAnswer = -2;

    // Fills the list from programFolder/url/DXCC.dat; a missing or unreadable file leaves it
    // empty. Replaces whatever was loaded before.
    void LoadRecords(const QString& programFolder);
    // Same, from an explicit file path.
    void LoadRecordsFromFile(const QString& path);
    // Cuts a whole file's text into records (LF, else CR; 10 characters or more; no '#').
    void LoadRecordsFromText(const QString& text);

    const QStringList& Records() const { return records_; }
    // The fields of record `index`, parsed when loading; nullptr for another index.
    const DxccInfo* Info(int index) const;
    bool IsEmpty() const { return records_.isEmpty(); }

    // The ADIF entity number a record carries in its columns 58-65 (the number logging
    // programs write in a QSO's DXCC field), 0 when it carries none.
    int AdifNumber(int index) const;
    // Whether some record carries the number.
    bool KnowsAdifNumber(int number) const;
    // The largest ADIF entity number there is room for.
    static constexpr int kLargestAdifNumber = 999;
    // The version or date of the country data, from the comment the converter writes
    // ("# Source version: VER20230502"); empty when the file names none.
    const QString& SourceVersion() const { return sourceVersion_; }

    // The lookup prefix of a callsign; may be empty, and without a slash may end in spaces.
    static QString ExtractPrefix(const QString& callsign);
    // The first record holding the key, shortening the key after each miss (never down to
    // "##" or "#"). Cut to kRecordFieldLength. Empty when every attempt fails or no records
    // are loaded.
    QString FindRecord(const QString& key, int attempts) const;
    // The record for a callsign: an entry naming the whole call first, then its prefix key
    // (four attempts). An empty record when the call belongs to no entity; nothing for calls
    // under 3 characters or when no records are loaded.
    std::optional<QString> LookupCallsign(const QString& callsign) const;
    // The same lookup as the index of the record, kNoEntity or kNoAnswer. The byte form takes
    // Latin-1 text, as spot lines carry it. Both cost a few hash probes: the records' entries
    // are indexed when loading.
    int LookupIndex(const QString& callsign) const;
    int LookupIndex(std::string_view callsign) const;
    // Whether the text has a digit after its first character, as every callsign has.
    static bool LooksLikeCallsign(const QString& callsign);
    static bool LooksLikeCallsign(std::string_view callsign);
    // The key LookupCallsign searches first ("#DL1A#" for DL1ABC).
    static QString CallsignKey(const QString& callsign);

    static DxccInfo ParseRecord(const QString& record);
    // Appends the country, continent and zones, location and GMT lines of the record, or
    // "Unknown prefix" for a record of 16 characters or fewer (no entity).
    static void AppendInfoBlock(QString& text, const QString& record, Variant variant);

private:
    void Clear();
    void BuildIndex();
    // The first record holding the key, or -1.
    qsizetype IndexOf(const QString& key) const;
    // The same by scanning the records' bytes, for keys the index cannot answer.
    qsizetype IndexOfBytes(std::string_view key) const;

    QStringList records_;
    std::vector<DxccInfo> infos_;
    std::vector<std::uint16_t> adifNumbers_;
    std::vector<bool> knownAdifNumbers_;
    QString sourceVersion_;
    // The same records as the bytes they were read from, made once when loading: the key
    // search runs over these without converting anything per lookup.
    std::vector<std::string> bytes_;
    bool bytesExact_ = true;  // every record is Latin-1, so bytes_ mirrors records_
    // Each entry of the records (between two '#') with the first record listing it, and the
    // whole-call entries ("=R1FJL") once more without their '='.
    PrefixIndex entries_;
    PrefixIndex wholeCalls_;
    bool indexed_ = false;
};
