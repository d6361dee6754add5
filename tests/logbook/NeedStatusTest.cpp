/*
 * Builds an ADIF log from the kLog rows in a temporary folder, reads it with LogFileReader against
 * the shipped prefix database, and checks the NeedStatus that LogIndex gives to spots. The
 * fixture's SetUp writes and reads that log for each test. Status builds a fresh index for every
 * query, maps the call to an entity key and the spot frequency to a band index, and passes the
 * call's LogCallHash. One test also checks that StatusWithoutDupe followed by Worked agrees with
 * StatusOf. Others vary which confirmation kinds count, query an index built from no logs, and map
 * ADIF mode and submode pairs to mode groups.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "LogFixture.h"
#include "logbook/EntityKey.h"
#include "logbook/LogFileReader.h"
#include "logbook/LogIndex.h"
#include "spots/BandPlan.h"
#include "spots/SpotDetails.h"

namespace {

using log_fixture::Qso;

// The log every case is judged against; what each QSO is there for is beside it.
const Qso kLog[] = {
    {"DL1AAA", "20m", "CW", "Y"},                   // Germany 20m CW, paper QSL
    {"DL2BBB", "40m", "SSB", "N", "N"},             // Germany 40m phone, unconfirmed
    {"JA1AAA", "20m", "FT8", "", "", "Y"},          // Japan 20m data, eQSL only
    {"K1AAA", "15M", "cw", "", "Y"},                // USA 15m CW, LoTW (band and mode in any case)
    {"K1ABC", "10m", "CW", "Y", "", "", "230"},     // the DXCC field says Germany
    {"JA1XYZ", "", "CW", "", "", "", "", "7.025"},  // FREQ only: Japan 40m CW
    {"DL9MM/MM", "30m", "CW", "Y", "", "", "0"},    // entity 0: no entity at all
    {"EA5ABC", "20m", "RTTY", "", "", "", "999"},   // a number the data lacks: the call decides
    {"ON4ABC", "80m", "", "", "", "", "", "", "USB"},  // SUBMODE alone: phone
};

class NeedStatusCases : public testing::Test {
protected:
    // Any failed assertion ends SetUp: the file must be written, the reader must report no
    // problem, and every kLog row must come back as one QSO.
    void SetUp() override {
        std::string text = log_fixture::Header();
        for (const Qso& q : kLog) text += log_fixture::Record(q);
        data_.path = dir_.path() + QStringLiteral("/log.adi");
        ASSERT_TRUE(log_fixture::Write(data_.path, text));
        LogFileReader::Context context;
        context.database = log_fixture::ShippedDatabase().get();
        // The reader gets BandIndexOf as its band mapping, the same function Status applies to
        // spot frequencies.
        context.bandOf = &BandIndexOf;
        LogFileReader::ReadWhole(data_, context);
        ASSERT_TRUE(data_.problem.isEmpty()) << data_.problem.toStdString();
        ASSERT_EQ(data_.qsos.size(), std::size(kLog));
    }

    NeedStatus Status(const char* call, long long kHz, LogModeGroup mode,
                      unsigned confirmations = kDefaultConfirmations) const {
        // The index is rebuilt on each call so that each query can count a different set of
        // confirmations.
        const auto index = LogIndex::Build({&data_.qsos}, confirmations);
        const std::uint16_t entity = EntityKeyOfCall(*log_fixture::ShippedDatabase(), call);
        return index->StatusOf(entity, BandIndexOf(kHz), mode, LogCallHash(call));
    }

    QTemporaryDir dir_;
    LogFileData data_;
};

constexpr LogModeGroup kCw = LogModeGroup::Cw;
constexpr LogModeGroup kPhone = LogModeGroup::Phone;
constexpr LogModeGroup kData = LogModeGroup::Data;

}  // namespace

TEST_F(NeedStatusCases, EachSpotGetsTheFirstStatusThatHolds) {
    const struct {
        const char* call;
        long long kHz;
        LogModeGroup mode;
        NeedStatus status;
        const char* why;
    } cases[] = {
        {"VK2ABC", 14025, kCw, NeedStatus::New, "entity never worked"},
        {"DL5XYZ", 18080, kCw, NeedStatus::NewBand, "worked on other bands only"},
        {"DL5XYZ", 10110, kCw, NeedStatus::NewBand, "the QSO with entity 0 is no Germany"},
        {"DL5XYZ", 14074, kData, NeedStatus::NewMode, "CW and phone worked, never data"},
        {"DL5XYZ", 7025, kCw, NeedStatus::NewSlot, "40m and CW worked, not 40m CW"},
        {"DL5XYZ", 7150, kPhone, NeedStatus::Unconfirmed, "40m phone worked, no QSL"},
        {"DL2BBB", 7150, kPhone, NeedStatus::Unconfirmed, "a dupe of an unconfirmed slot"},
        {"DL5XYZ", 14025, kCw, NeedStatus::None, "confirmed by paper QSL"},
        {"DL1AAA", 14025, kCw, NeedStatus::Worked, "this very call on this slot"},
        {"dl1aaa", 14025, kCw, NeedStatus::Worked, "calls compare in any case"},
        {"DL1AAA", 14025, LogModeGroup::None, NeedStatus::None, "no mode: no slot to judge"},
        {"K5XYZ", 21025, kCw, NeedStatus::None, "confirmed through LoTW"},
        {"K1AAA", 21025, kCw, NeedStatus::Worked, "dupe of a LoTW-confirmed QSO"},
        {"JA5XYZ", 14074, kData, NeedStatus::Unconfirmed, "eQSL does not count by default"},
        {"W9XYZ", 28025, kCw, NeedStatus::NewBand, "the DXCC field put K1ABC in Germany"},
        {"DL5XYZ", 28025, kCw, NeedStatus::None, "Germany 10m CW through the DXCC field"},
        {"JA2AAA", 7025, kCw, NeedStatus::Unconfirmed, "FREQ 7.025 is 40m"},
        {"EA1ZZZ", 14080, kData, NeedStatus::Unconfirmed, "unknown DXCC number: the prefix"},
        {"EA1ZZZ", 7040, kData, NeedStatus::NewBand, "Spain on 20m only"},
        {"OT4XYZ", 3700, kPhone, NeedStatus::Unconfirmed, "SUBMODE USB is phone"},
        {"VK2ABC", 2500, kCw, NeedStatus::New, "no band: NEW still holds"},
    };
    // Built once with the default confirmations and used for the split path below, which must
    // agree with Status for every case.
    const auto index = LogIndex::Build({&data_.qsos}, kDefaultConfirmations);
    for (const auto& c : cases) {
        EXPECT_EQ(Status(c.call, c.kHz, c.mode), c.status)
            << c.call << " " << c.kHz << ": " << c.why;
        // Asked short of the dupe, then the dupe alone: the same answer.
        const std::uint16_t entity = EntityKeyOfCall(*log_fixture::ShippedDatabase(), c.call);
        // StatusWithoutDupe sets maybeWorked; only then is Worked asked about this call's hash, so
        // DL1AAA on 14025 CW must come out Worked on both paths.
        bool maybeWorked = false;
        const NeedStatus without =
            index->StatusWithoutDupe(entity, BandIndexOf(c.kHz), c.mode, maybeWorked);
        const bool worked =
            maybeWorked && index->Worked(LogCallHash(c.call), BandIndexOf(c.kHz), c.mode);
        EXPECT_EQ(worked ? NeedStatus::Worked : without, c.status) << c.call;
    }
}

TEST_F(NeedStatusCases, TheConfirmationsThatCountAreASetting) {
    // Paper, LoTW, eQSL: each kind confirms its slot exactly when it counts.
    const struct {
        const char* call;
        long long kHz;
        LogModeGroup mode;
    } confirmedSlots[] = {{"DL5XYZ", 14025, kCw}, {"K5XYZ", 21025, kCw}, {"JA5XYZ", 14074, kData}};
    const unsigned kinds[] = {kPaperQsl, kLotwQsl, kEqsl};
    // Each counted value is used as a mask: slot i expects None exactly when counted & kinds[i] is
    // non-zero, so 0 leaves all three slots Unconfirmed.
    for (unsigned counted : {0u, 1u, 2u, 4u, 3u, 7u})
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Status(confirmedSlots[i].call, confirmedSlots[i].kHz, confirmedSlots[i].mode,
                             counted),
                      (counted & kinds[i]) ? NeedStatus::None : NeedStatus::Unconfirmed)
                << "confirmations " << counted << ", slot " << i;
}

TEST(NeedStatus, NoLogReadMeansNoEntityWorked) {
    const auto index = LogIndex::Build({}, kDefaultConfirmations);
    // An index built from no logs has worked no entity, so entity 230 is New.
    EXPECT_EQ(index->StatusOf(230, BandIndexOf(14025), LogModeGroup::Cw, LogCallHash("DL1A")),
              NeedStatus::New);
    // A spot whose call belongs to no known entity can only be a dupe.
    EXPECT_EQ(index->StatusOf(kNoEntityKey, BandIndexOf(14025), LogModeGroup::Cw, 1),
              NeedStatus::None);
}

// Modes compare in any case ("ssb"), a submode alone decides the group, and blank or space-only
// fields give None.
TEST(NeedStatus, ModeGroupsOfAdifModes) {
    const struct {
        const char* mode;
        const char* submode;
        LogModeGroup group;
    } cases[] = {{"CW", "", LogModeGroup::Cw},
                 {"ssb", "USB", LogModeGroup::Phone},
                 {"AM", "", LogModeGroup::Phone},
                 {"FM", "", LogModeGroup::Phone},
                 {"DIGITALVOICE", "DMR", LogModeGroup::Phone},
                 {"USB", "", LogModeGroup::Phone},
                 {"FT8", "", LogModeGroup::Data},
                 {"MFSK", "FT4", LogModeGroup::Data},
                 {"RTTY", "", LogModeGroup::Data},
                 {"PSK", "PSK31", LogModeGroup::Data},
                 {"JT65", "", LogModeGroup::Data},
                 {"", "FT4", LogModeGroup::Data},
                 {"", "", LogModeGroup::None},
                 {" ", " ", LogModeGroup::None}};
    for (const auto& c : cases)
        EXPECT_EQ(ModeGroupOfAdif(c.mode, c.submode), c.group) << c.mode << "/" << c.submode;
}
