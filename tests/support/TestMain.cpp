// Test programs run with a QApplication (offscreen) and a private settings/data home.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/TempHome.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    TempHome home;
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
