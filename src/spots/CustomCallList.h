// The watched callsigns of the custom alert, cut from the stored comma-separated text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CustomCallList {
public:
    CustomCallList() = default;
    // The one reading of the stored list, for the table, the sound, the marker and the
    // notification alike. Entries lose the blanks around them ("VP8ABC, 3Y0X" watches 3Y0X)
    // and may be empty ("K1ABC,,W2XYZ" holds an empty entry, which matches every line); they
    // are held in upper case.
    static CustomCallList Parse(std::string_view content);

    const std::vector<std::string>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    // The entries found in the line, in list order, one per entry; letter case does not count
    // (ja1abc matches JA1ABC).
    std::vector<std::string> Matches(std::string_view line) const;

private:
    std::vector<std::string> entries_;
};
