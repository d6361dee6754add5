// The Window key through window_state: where the window was and its page come back as they
// were stored, nothing else is written, and an empty file gives the first start.
#include <gtest/gtest.h>

#include "app/WindowState.h"
#include "support/SettingsTable.h"

namespace {

TEST(WindowStateFile, GeometryAndPageMakeTheRoundTrip) {
    const SettingRows rows = {
        {window_state::kKey, "Geometry", "AdnQywADAAA=", ""},
        {window_state::kKey, "ActivePage", "3", "0"},
    };
    window_state::Stored s;
    auto save = [&] { EXPECT_TRUE(window_state::Save(s.geometry, s.activePage.value_or(0))); };
    auto load = [&] { s = window_state::Load(); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);
    EXPECT_TRUE(window_state::Stored{}.geometry.isEmpty());
}

}  // namespace
