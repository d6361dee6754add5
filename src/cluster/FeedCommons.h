// What the cluster connections of one window share: one spot filter, one set of alerts with
// one voice (so that two nodes never sound or speak over each other), and the one merged spot
// list with its ignore lists.
#pragma once

#include "spots/MergedSpots.h"
#include "spots/SoundAlerts.h"
#include "spots/SpotFilter.h"

struct FeedCommons {
    SpotFilter filter;
    SoundAlerts alerts;
    MergedSpots spots;
};
