// The note window: it closes by itself after two seconds when asked to, and only by "Close"
// otherwise.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "summit/CDetailsDialog.h"
#include "support/HttpStatusRecorder.h"

TEST(DetailsDialog, SelfClosingAndNormal) {
    CDetailsDialog note("Posting DX Spot...\r\nCallsign: K1ABC", true);
    EXPECT_EQ(note.TextField()->toPlainText(), "Posting DX Spot...\nCallsign: K1ABC");
    EXPECT_TRUE(note.TextField()->isReadOnly());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(note.exec(), QDialog::Accepted);  // nobody touches it
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_LT(clock.elapsed(), 10000);

    CDetailsDialog details("DX de OH2BH:     14025.0  JA1XYZ\r\n", false);
    details.show();
    PumpFor(50);
    EXPECT_FALSE(details.CloseTimer().isActive());
    EXPECT_TRUE(details.isVisible());
    details.findChild<QPushButton*>()->click();  // "Close"
    EXPECT_FALSE(details.isVisible());
}
