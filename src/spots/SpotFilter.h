// The spot filter the Cluster page consults for every spot and announcement line.
#pragma once

#include <string_view>

#include "BogusList.h"
#include "DxSpot.h"
#include "SpotFilterSettings.h"

class SpotFilter {
public:
    // Defaults until the first load: every band shown, no range, no bogus fragments.
    SpotFilter() = default;

    // Reads the Filter key and url/bogus.txt afresh (at start and after OK in either dialog).
    void LoadFilterSettings();

    // False: the spot line is dropped entirely (not shown, stored, sounded or spoken).
    bool AcceptSpot(std::string_view line) const;
    // The same decision for a line already cut into its fields.
    bool AcceptSpot(const DxSpot& spot) const;
    // Whether announcement lines are shown and sounded.
    bool ShowAnnouncements() const { return settings_.showAnnouncements; }

    const SpotFilterSettings& Settings() const { return settings_; }
    const BogusList& Bogus() const { return bogus_; }

private:
    bool Accept(long long freqKHz, std::string_view dxCall) const;

    SpotFilterSettings settings_;
    BogusList bogus_;
};
