// What the DX Summit search dialog opens with: the last search text and the choices of its
// five lists, kept under the DXSummit key.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

struct SummitSearchChoices {
    enum List { Object, Year, Band, Mode, Count, kListCount };

    QString text;  // nothing stored: empty
    // The lists' chosen indexes; nullopt where none is stored (the list's own first choice).
    std::array<std::optional<std::uint32_t>, kListCount> indexes;

    static SummitSearchChoices Load();
    // Writes the text and all five indexes (0 where none is held).
    bool Save() const;

    static constexpr int kLongestText = 63;
};
