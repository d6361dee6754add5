// A loaded terminal view inside a parent widget, set up with the default styles.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "cluster/TerminalView.h"
#include "platform/ProgramFolder.h"
#include "termview/TessaryApi.h"

// The build's bin folder, which holds libTessary.so.
inline QString BinFolder() {
    QString folder = qEnvironmentVariable("ORVALE_BIN_DIR");
    return folder.isEmpty() ? QStringLiteral(ORVALE_TEST_BIN_DIR) : folder;
}

class TerminalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetProgramFolder(BinFolder());
        ASSERT_TRUE(terminal_.Load(parent_.get()))
            << "libTessary.so not found in " << BinFolder().toStdString();
        terminal_.SetupTerminal(TerminalStyles{});
    }

    // Declared first so that it is destroyed last: the view goes before its parent.
    std::unique_ptr<QWidget> parent_ = std::make_unique<QWidget>();
    TerminalView terminal_;
};
