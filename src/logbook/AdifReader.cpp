/*
 * Parses ADIF text into records, allowing a record to be cut off at the end of the text. Read
 * scans for '<', and ReadTag decodes one tag and its value. Fields gather until <EOR> hands them
 * to the sink; <EOH> discards the header's fields. Read returns the bytes up to the last <EOR> or
 * <EOH>, or all of the text when nothing is left open. Once a fault is set, every later Read
 * returns 0. started_, freeHeader_, records_ and the fault carry over between calls, while fields_
 * restarts each call.
 */
#include "AdifReader.h"

#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A name compared without regard to case or the blanks around it.
bool NameIs(std::string_view name, std::string_view upper) {
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.size() != upper.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // Only ASCII letters are raised to upper case, so "eor" and " Eor " both match "EOR".
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != upper[i]) return false;
    }
    return true;
}

// A piece of the file as a message may quote it: printable, short.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    // Quotes at most 24 bytes, with control and non-ASCII bytes shown as '?' and "..." when cut,
    // so fault texts stay short and printable.
    for (std::size_t i = 0; i < text.size() && i < 24; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (text.size() > 24) out += "...";
    return out + "\"";
}

// Above this many bytes an unfinished record is no record: a log's records are a few hundred
// bytes, and a field may have at most kLongestField.
constexpr std::size_t kLongestRecord = 8 * AdifReader::kLongestField;

}  // namespace

void AdifReader::SetFault(Fault fault, std::string text) {
    fault_ = fault;
    faultText_ = std::move(text);
}

AdifReader::Tag AdifReader::ReadTag(std::string_view text, std::size_t at, std::size_t& end,
                                    Field& field) {
    const std::size_t n = text.size();
    const std::size_t limit = std::min(n, at + kLongestTag);
    auto unclosed = [&] {
        SetFault(Fault::UnclosedTag, "a field name without its closing '>' (" +
                                         Quoted(text.substr(at, limit - at)) + ")");
        return Tag::Fault;
    };
    auto cutShort = [&] {
        // Reaching the limit is a fault when the tag is too long: the limit comes before the end
        // of text, or kLongestTag bytes are already present. Otherwise the text simply ended, and
        // the tag waits for more.
        return limit < n || n - at >= kLongestTag ? unclosed() : Tag::Incomplete;
    };
    std::size_t i = at + 1;
    while (i < limit && text[i] != ':' && text[i] != '>') {
        const auto c = static_cast<unsigned char>(text[i]);
        // Names hold no brackets, commas or control characters: such a byte means the name
        // ran on into the record.
        if (c == '<' || c == ',' || c == '{' || c == '}' || c < 0x20 || c == 0x7F)
            return unclosed();
        ++i;
    }
    if (i == limit) return cutShort();
    const std::string_view name = text.substr(at + 1, i - at - 1);
    if (text[i] == '>') {
        end = i + 1;
        // A name closed by '>' without a length is a marker: <EOR> or <EOH> in any case, with
        // blanks ignored. Any other such name is skipped as Other.
        if (NameIs(name, "EOR")) return Tag::Eor;
        if (NameIs(name, "EOH")) return Tag::Eoh;
        return Tag::Other;
    }
    const std::size_t digits = ++i;
    while (i < limit && IsDigit(text[i])) ++i;
    if (i == limit) return cutShort();
    if (i == digits || (text[i] != ':' && text[i] != '>' && !IsDigit(text[i]))) {
        // When ':' has no digits after it, a '>' before the next '<' is reported as a bad length,
        // as in "<CALL:x>". A '<' first, or a stray byte after the digits as in "<CALL:4x>", is
        // reported as an unclosed tag.
        if (i == digits) {
            std::size_t close = i;
            while (close < limit && text[close] != '>' && text[close] != '<') ++close;
            if (close == limit) return cutShort();
            if (text[close] == '>') {
                SetFault(Fault::BadLength, "field " + Quoted(name) +
                                               " has a length that is no number (" +
                                               Quoted(text.substr(at, close + 1 - at)) + ")");
                return Tag::Fault;
            }
        }
        return unclosed();
    }
    const std::string_view lengthText = text.substr(digits, i - digits);
    std::uint64_t length = 0;
    for (char c : lengthText) {
        length = length * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit keeps length from overflowing, however many digits the tag
        // holds.
        if (length > kLongestField) {
            SetFault(Fault::FieldTooLong, "field " + Quoted(name) + " says it is " +
                                              std::string(lengthText.substr(0, 20)) +
                                              " bytes long; no field is longer than 1 MB");
            return Tag::Fault;
        }
    }
    if (text[i] == ':') {
        ++i;
        while (i < limit && IsLetter(text[i])) ++i;
        if (i == limit) return cutShort();
        if (text[i] != '>') return unclosed();
    }
    const std::size_t valueStart = i + 1;
    // A value running past the current text is Incomplete, not a fault.
    if (n - valueStart < length) return Tag::Incomplete;
    field = Field{name, text.substr(valueStart, static_cast<std::size_t>(length))};
    // "<CALL:4>K1AB" at 0 gives name "CALL", length 4, value start 8, value "K1AB" and end 12.
    end = valueStart + static_cast<std::size_t>(length);
    return Tag::Field;
}

std::size_t AdifReader::Read(std::string_view text, AdifSink& sink) {
    pending_ = false;
    if (fault_ != Fault::None) return 0;
    if (!started_ && !text.empty()) {
        started_ = true;
        // Text not starting with '<' opens with a free-text header. Its stray '<'s are tolerated
        // below until <EOH> or the first <EOR>.
        freeHeader_ = text.front() != '<';
    }
    // Fields left over from an earlier call are dropped, since the returned count never includes
    // an unfinished record's bytes.
    fields_.clear();
    std::size_t used = 0;
    std::size_t pos = 0;
    for (;;) {
        const void* found =
            pos < text.size() ? std::memchr(text.data() + pos, '<', text.size() - pos) : nullptr;
        if (!found) break;
        const std::size_t at =
            static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        std::size_t end = at;
        Field field;
        switch (ReadTag(text, at, end, field)) {
            case Tag::Incomplete:
                // Incomplete ends the scan: the rest of the text cannot be judged until more bytes
                // come.
                pending_ = true;
                break;
            case Tag::Fault:
                if (freeHeader_) {
                    // Free header text may hold a '<' of its own ("<k1abc@example.org>").
                    fault_ = Fault::None;
                    faultText_.clear();
                    pos = at + 1;
                    continue;
                }
                // Outside a free header the fault stays set, and only the bytes up to the last
                // completed record count as used.
                return used;
            case Tag::Field:
                fields_.push_back(field);
                pos = end;
                continue;
            case Tag::Other:
                pos = end;
                continue;
            case Tag::Eoh:
                // The fields so far were the header's.
                fields_.clear();
                freeHeader_ = false;
                pos = used = end;
                continue;
            case Tag::Eor:
                // The sink gets the fields collected since the last <EOR> or <EOH>.
                sink.Record(fields_);
                ++records_;
                fields_.clear();
                freeHeader_ = false;
                pos = used = end;
                continue;
        }
        break;
    }
    pending_ = pending_ || !fields_.empty();
    // Text after the last record that begins no field is outside every record: used up.
    if (!pending_) return text.size();
    // An unfinished record longer than kLongestRecord becomes a fault instead of another wait for
    // more bytes.
    if (text.size() - used > kLongestRecord) {
        SetFault(Fault::RecordTooLong, "a record runs on for more than " +
                                           std::to_string(kLongestRecord / (1024 * 1024)) +
                                           " MB without its <EOR>");
        pending_ = false;
    }
    return used;
}
