// Reads ADIF text (.adi) as the ADIF standard writes it: fields <NAME:LEN> and
// <NAME:LEN:TYPE> with names in any case and LEN counting bytes, an optional header ended by
// <EOH>, records ended by <EOR>, text outside fields ignored. The text may come in pieces, as
// a logging program writes its log: only whole records are handed on, and the bytes of an
// unfinished one are offered again with what follows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Takes the records. The texts are valid during the call only.
class AdifSink {
public:
    virtual ~AdifSink() = default;
    struct Field {
        std::string_view name;  // as written
        std::string_view value;
    };
    virtual void Record(const std::vector<Field>& fields) = 0;
};

class AdifReader {
public:
    // What stopped the reading for good: the rest of the text cannot be told apart.
    enum class Fault {
        None,
        UnclosedTag,    // a '<' whose field name and length never reach their '>'
        BadLength,      // the length is no number ("-5", "")
        FieldTooLong,   // the length is more than any field may have
        RecordTooLong,  // no <EOR> where a record must long have ended
    };
    // No field of a log is longer (a comment of a few lines is some kilobytes).
    static constexpr std::uint64_t kLongestField = 1024 * 1024;
    // Name, length and type of a tag together.
    static constexpr std::size_t kLongestTag = 1024;

    // `text` continues what was read before (the first call gets the file's start). Returns
    // how many of its bytes were used: all up to the end of the last whole record (or of the
    // header). The rest begins an unfinished record; offer it again, with the bytes that follow
    // it, in the next call. Nothing more is read after a fault.
    std::size_t Read(std::string_view text, AdifSink& sink);

    Fault FaultFound() const { return fault_; }
    // The fault in words, naming the field ("field CALL has the length -5").
    const std::string& FaultText() const { return faultText_; }
    // Whole records read so far; the record being read is number Records() + 1.
    std::uint64_t Records() const { return records_; }
    // The last Read left an unfinished record (a field in it was begun).
    bool RecordPending() const { return pending_; }

private:
    using Field = AdifSink::Field;
    enum class Tag { Field, Eoh, Eor, Other, Incomplete, Fault };
    Tag ReadTag(std::string_view text, std::size_t at, std::size_t& end, Field& field);
    void SetFault(Fault fault, std::string text);

    std::vector<Field> fields_;
    std::uint64_t records_ = 0;
    Fault fault_ = Fault::None;
    std::string faultText_;
    bool started_ = false;
    // Until <EOH> (or the first record) a file that does not start with '<' has a header of
    // free text, in which a stray '<' is no fault.
    bool freeHeader_ = false;
    bool pending_ = false;
};
