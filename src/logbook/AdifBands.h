// The bands of a log: ADIF names its bands ("160m", "2m", "70cm" ...) and gives frequencies in
// MHz. Each band name stands for a frequency inside the band, which the band plan of the spots
// then places, so that a QSO and a spot on one band meet whatever the plan calls the band.
#pragma once

#include <string_view>

// A frequency (kHz) in the ADIF band of that name (any case), 0 for a name ADIF does not know.
long long AdifBandKHz(std::string_view band);
// An ADIF FREQ ("14.0255", in MHz) in whole kHz (14025); 0 when it is no frequency.
long long AdifFrequencyKHz(std::string_view megahertz);
