// Test programs run with a QApplication (offscreen) and a private settings/data home.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/TempHome.h"

int main(int argc, char** argv) {
    // Defaults for a run by hand as well as by ctest; what the caller set wins.
    auto fallback = [](const char* name, const char* value) {
        if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
    };
    fallback("QT_QPA_PLATFORM", "offscreen");
    fallback("SDL_AUDIODRIVER", "dummy");
    fallback("ORVALE_BIN_DIR", ORVALE_TEST_BIN_DIR);
    fallback("ORVALE_SOURCE_DIR", ORVALE_TEST_SOURCE_DIR);
    testing::InitGoogleTest(&argc, argv);
    TempHome home;
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
