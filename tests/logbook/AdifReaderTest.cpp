/*
 * Tests AdifReader by handing it ADIF text and gathering each finished record in a Collector sink.
 * Read returns how many bytes it used, and the caller drops those and offers the rest again
 * together with new bytes. FaultFound and FaultText say why reading stopped, RecordPending reports
 * a record begun but not ended, and Records counts the records finished so far. After a fault the
 * reader takes nothing more, so each test builds a fresh reader.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LogFixture.h"
#include "logbook/AdifReader.h"

namespace {

using log_fixture::Field;

// Each record as NAME=value pairs, names as written.
struct Collector : AdifSink {
    // One inner vector per record, holding its fields in the order the reader gave them.
    std::vector<std::vector<std::pair<std::string, std::string>>> records;
    void Record(const std::vector<Field>& fields) override {
        auto& r = records.emplace_back();
        // Each name and value becomes a std::string, so a whole record compares with a plain list
        // of pairs.
        for (const Field& f : fields) r.emplace_back(std::string(f.name), std::string(f.value));
    }
};

// Feeds the text as a growing file would arrive: every unused byte is offered again with
// the next piece.
Collector ReadInPieces(const std::string& text, std::size_t piece, AdifReader& reader) {
    Collector sink;
    std::string buffer;
    // The last piece may be shorter than piece, since substr stops at the end of the text.
    for (std::size_t at = 0; at < text.size(); at += piece) {
        buffer += text.substr(at, piece);
        // Only the bytes Read used are erased, so a field or record cut at a piece boundary is
        // read whole once the next piece arrives.
        buffer.erase(0, reader.Read(buffer, sink));
        // Stops feeding after a fault, because a faulted reader returns 0 for any later text.
        if (reader.FaultFound() != AdifReader::Fault::None) break;
    }
    return sink;
}

}  // namespace

TEST(AdifReader, ReadsFieldsAsTheStandardWritesThem) {
    // A header of free text, names in any case, a data type, text between fields, CR-only
    // line ends, a value holding brackets and bytes of UTF-8 (LEN counts bytes), an empty
    // value, an unknown tag without length.
    const std::string text = "Exported by a logger <with a bracket>\r" +
                             Field("adif_ver", "3.1.4") + "<EOH>\r" +
                             "<call:6>DL1ABC<Band:3:S>20m text between <APP_X>" +
                             "<NAME:7>M\xC3\xBCller <COMMENT:9><a> b <c><NOTES:0><eor>\r" +
                             Field("CALL", "K1ABC") + "<EoR>\r trailing words";
    AdifReader reader;
    Collector sink;
    // All of the text is used, including the words after the last end-of-record tag, since no
    // field is open there.
    EXPECT_EQ(reader.Read(text, sink), text.size());
    EXPECT_EQ(reader.FaultFound(), AdifReader::Fault::None);
    EXPECT_FALSE(reader.RecordPending());
    ASSERT_EQ(sink.records.size(), 2u);
    // Names keep the case they were written in, and the ":S" type does not reach the value. The
    // tag with no length adds no field. COMMENT:9 takes exactly "<a> b <c>" (3+1+1+1+3 bytes),
    // brackets included.
    const std::vector<std::pair<std::string, std::string>> first = {{"call", "DL1ABC"},
                                                                    {"Band", "20m"},
                                                                    {"NAME", "M\xC3\xBCller"},
                                                                    {"COMMENT", "<a> b <c>"},
                                                                    {"NOTES", ""}};
    EXPECT_EQ(sink.records[0], first);
    EXPECT_EQ(sink.records[1].at(0).second, "K1ABC");
    EXPECT_EQ(reader.Records(), 2u);
}

TEST(AdifReader, GivesTheSameRecordsWhateverPiecesTheTextComesIn) {
    std::string text = log_fixture::Header();
    for (int i = 0; i < 5; ++i)
        text += log_fixture::Record(
            {"DL" + std::to_string(i) + "ABC", "40m", "CW", "Y", "", "", "230"});
    AdifReader whole;
    // Reading the whole text as one piece gives the records every smaller piece size must match.
    const Collector expected = ReadInPieces(text, text.size(), whole);
    ASSERT_EQ(expected.records.size(), 5u);
    for (std::size_t piece = 1; piece < 40; ++piece) {
        AdifReader reader;
        EXPECT_EQ(ReadInPieces(text, piece, reader).records, expected.records) << piece;
    }
}

TEST(AdifReader, AnUnfinishedRecordWaitsForTheRestOfIt) {
    const std::string done = Field("CALL", "DL1ABC") + "<EOR>";
    // Each tail cuts the second record inside a value, inside a tag, or before its end-of-record
    // tag.
    for (const std::string tail : {"<CALL:6>DL1", "<CALL:6", "<CA", "<CALL:6>DL1ABC <BAND:3>20m"}) {
        AdifReader reader;
        Collector sink;
        const std::string text = done + tail;
        // Only the bytes of the first, finished record count as used; the caller keeps the tail
        // for later.
        EXPECT_EQ(reader.Read(text, sink), done.size()) << tail;
        EXPECT_TRUE(reader.RecordPending()) << tail;
        EXPECT_EQ(reader.FaultFound(), AdifReader::Fault::None) << tail;
        EXPECT_EQ(sink.records.size(), 1u);
    }
}

TEST(AdifReader, BrokenFieldsStopTheReadingAndSayWhere) {
    const std::string good = Field("CALL", "DL1ABC") + "<EOR>";
    const struct {
        std::string bad;
        AdifReader::Fault fault;
        const char* words;
    } cases[] = {
        {"<CALL:5 K1ABC <BAND:3>20m<EOR>", AdifReader::Fault::UnclosedTag, "closing '>'"},
        {"<CALL K1ABC <BAND:3>20m<EOR>", AdifReader::Fault::UnclosedTag, "closing '>'"},
        {"<CALL:-5>K1ABC<EOR>", AdifReader::Fault::BadLength, "no number"},
        {"<CALL:>K1ABC<EOR>", AdifReader::Fault::BadLength, "no number"},
        {"<NOTES:99999999999999999999>x<EOR>", AdifReader::Fault::FieldTooLong, "bytes long"},
        {"<NOTES:2000000>x<EOR>", AdifReader::Fault::FieldTooLong, "bytes long"},
        {std::string("<CA\0LL:5>K1ABC<EOR>", 19), AdifReader::Fault::UnclosedTag, "closing '>'"},
        {"<" + std::string(2000, 'A') + ":1>x<EOR>", AdifReader::Fault::UnclosedTag, "closing '>'"},
    };
    for (const auto& c : cases) {
        AdifReader reader;
        Collector sink;
        // Two good records come before the bad one, so Read reports 2 * good.size() bytes used and
        // Records stays at 2.
        const std::string text = good + good + c.bad + good;
        EXPECT_EQ(reader.Read(text, sink), 2 * good.size()) << c.bad;
        EXPECT_EQ(reader.FaultFound(), c.fault) << c.bad;
        EXPECT_NE(reader.FaultText().find(c.words), std::string::npos) << reader.FaultText();
        EXPECT_EQ(reader.Records(), 2u) << "the broken record is the third";
        EXPECT_EQ(sink.records.size(), 2u);
        // Nothing more is read after a fault.
        EXPECT_EQ(reader.Read(good, sink), 0u);
    }
}

// NUL and other bytes outside a field are skipped, even between the last field and the
// end-of-record tag and in the 100000 trailing NULs.
TEST(AdifReader, NulBytesAndOtherBytesOutsideFieldsAreText) {
    const std::string text = std::string("\0\0\xFF\xFE junk\0", 11) + Field("CALL", "DL1ABC") +
                             std::string("\0", 1) + "<EOR>" + std::string(100000, '\0');
    AdifReader reader;
    Collector sink;
    EXPECT_EQ(reader.Read(text, sink), text.size());
    EXPECT_EQ(sink.records.size(), 1u);
    EXPECT_FALSE(reader.RecordPending());
}

// One field is opened and then 9 MiB of spaces follow without an end-of-record tag. The reader
// uses no bytes and reports RecordTooLong instead of asking for more.
TEST(AdifReader, ARecordWithoutEndIsRefusedBeforeItFillsMemory) {
    AdifReader reader;
    Collector sink;
    std::string text = Field("CALL", "DL1ABC");
    text += std::string(9 * 1024 * 1024, ' ');
    EXPECT_EQ(reader.Read(text, sink), 0u);
    EXPECT_EQ(reader.FaultFound(), AdifReader::Fault::RecordTooLong);
}
