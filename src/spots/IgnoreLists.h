// The user's ignore lists, shared by every cluster connection: spotters and DX calls (each
// entry may hold `*` for any run of characters and `?` for any one) and comment words. A spot
// they name leaves the Spots table, the alerts, the voice and the relay; the terminal still
// shows it, since the terminal shows what the node sent.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct DxSpot;

class IgnoreLists {
public:
    enum class Field { Spotter = 0, DxCall = 1, Word = 2 };
    static constexpr int kFieldCount = 3;
    // An entry is no longer than a callsign field; longer ones are cut.
    static constexpr std::size_t kLongestEntry = 20;
    // More would make every spot's check slow and the settings long.
    static constexpr std::size_t kMostEntries = 500;

    bool Empty() const;
    // Whether the spot's spotter, DX call or one of its comment words is on a list.
    bool Ignores(const DxSpot& spot) const;
    // The same for one field's text (a whole comment for Field::Word).
    bool Ignores(Field field, std::string_view text) const;

    const std::vector<std::string>& Entries(Field field) const {
        return lists_[static_cast<int>(field)];
    }
    // The entries of a text as typed: separated by blanks, commas or line ends, in upper case,
    // each at most kLongestEntry characters, repeats and entries past kMostEntries dropped.
    void SetEntries(Field field, std::string_view text);
    // Adds one entry; false when it is empty, there already, or the list is full.
    bool Add(Field field, std::string_view entry);
    // The entries as one text, one blank between them (as stored).
    std::string Text(Field field) const;

    bool operator==(const IgnoreLists&) const = default;

    // Stored under the Filter key as IgnoreSpotters, IgnoreCalls and IgnoreWords; missing
    // values give empty lists.
    static IgnoreLists Load();
    bool Save() const;

    // `*` matches any run of characters, `?` any one; letter case is ignored.
    static bool WildcardMatch(std::string_view pattern, std::string_view text);

private:
    std::array<std::vector<std::string>, kFieldCount> lists_;
};
