// What a screen reader gets from the web half: every window and control known by its label,
// and status texts readable as text, not hidden behind a fixed name.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "summit/CConnectionDialog.h"
#include "summit/CDbSearchDialog.h"
#include "summit/CDetailsDialog.h"
#include "summit/CLoginDialog.h"
#include "summit/CPageSend.h"
#include "summit/CPageSummit.h"
#include "summit/CSummitUrlDialog.h"
#include "summit/StatusLine.h"
#include "support/RecordingRoutes.h"
#include "support/TempHome.h"

namespace {

QString Name(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<none>");
}

QString Value(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Value) : QStringLiteral("<none>");
}

// What the text interface gives, as a screen reader reads a text.
QString Text(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    QAccessibleTextInterface* text = a ? a->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text>");
}

// A search exchange whose fetch and post do nothing, so the search dialog can be built without
// network traffic.
class NoSearch : public SearchExchange {
public:
    void FetchSearchForm() override {}
    void PostSearchForm(const QString&) override {}
};

}  // namespace

// The status line must give the same words as its Value and through the text interface. It must
// also be read-only, so that it is presented as output.
TEST(ScreenReader, StatusLinesAreNamedAndReadable) {
    TempHome::ResetSettings();
    RecordingRoutes routes;
    CPageSummit summit;
    summit.AttachToSheet(&routes, platform::PageId::Summit);
    summit.EnsureCreated();
    EXPECT_EQ(Name(summit.Status()), "Status");
    EXPECT_EQ(Value(summit.Status()), "Choose Connect... to load spots");
    EXPECT_EQ(Text(summit.Status()), "Choose Connect... to load spots");
    EXPECT_TRUE(summit.Status()->isReadOnly());

    CPageSend send;
    send.AttachToSheet(&routes, platform::PageId::Send);
    send.EnsureCreated();
    // The recorded routes answer the cluster send as Sent to "NODE", so Send() produces an outcome
    // text without a real cluster.
    routes.clusterOutcome = {platform::ClusterSendResult::Sent, "NODE"};
    send.SelectSpot(true);
    send.Callsign()->setText("K1ABC");
    send.Frequency()->setText("14025");
    send.Send();
    EXPECT_EQ(Name(send.Outcome()), "Send status");
    // Only the prefix is compared because the outcome ends with a time. The full text is printed
    // if the check fails.
    EXPECT_TRUE(Text(send.Outcome()).startsWith("Sent to NODE at "))
        << Text(send.Outcome()).toStdString();
}

// The target is one control named "Post to" whose value is the target, whichever it is.
TEST(ScreenReader, TheTargetIsNamedPostToAndReadsTheTarget) {
    RecordingRoutes routes;
    CPageSend send;
    send.AttachToSheet(&routes, platform::PageId::Send);
    send.EnsureCreated();
    EXPECT_EQ(Name(send.Target()), "Post to");
    EXPECT_EQ(Value(send.Target()), "DX Cluster");
    // Switching the target in code must keep the name "Post to" while Value and Text follow the
    // new target.
    send.SetSummitTarget(true);
    EXPECT_EQ(Name(send.Target()), "Post to");
    EXPECT_EQ(Value(send.Target()), "DX Summit");
    EXPECT_EQ(Text(send.Target()), "DX Summit");
    // Changing the index directly, as a user pick does, must carry back into the page's
    // SummitTarget flag.
    send.Target()->setCurrentIndex(0);  // chosen by the user
    EXPECT_FALSE(send.SummitTarget());
}

TEST(ScreenReader, ListsAreKnownByTheirLabelsAndReadTheirChoice) {
    TempHome::ResetSettings();
    NoSearch exchange;
    CDbSearchDialog search(exchange);
    // Each entry pairs a list with its expected label and first choice. The Year entry takes its
    // expected value from the box's own first item rather than a fixed text.
    const struct {
        QComboBox* box;
        const char* name;
        QString value;
    } lists[] = {
        {search.Object(), "Object", "DX CALL"},
        {search.Band(), "Band", "ALL"},
        {search.Mode(), "Mode", "ALL"},
        {search.Count(), "Count", "25"},
        {search.Year(), "Year", search.Year()->itemText(0)},
    };
    for (const auto& l : lists) {
        // Tags each failure with the list's name, so a failure inside the loop says which list it
        // was.
        SCOPED_TRACE(l.name);
        EXPECT_EQ(Name(l.box), l.name);
        EXPECT_EQ(Value(l.box), l.value);
        EXPECT_EQ(Text(l.box), l.value);
    }
    // A new choice must change Value while the name stays the label.
    search.Band()->setCurrentIndex(search.Band()->findText("20m"));
    EXPECT_EQ(Name(search.Band()), "Band");
    EXPECT_EQ(Value(search.Band()), "20m");
    // The list's own parts stay reachable: the drop-down list, and the edit field.
    QAccessibleInterface* band = QAccessible::queryAccessibleInterface(search.Band());
    // ASSERT stops the test before child(1) is used if fewer than two children exist. The order is
    // checked: child 0 is the drop-down view, child 1 the line edit.
    ASSERT_EQ(band->childCount(), 2);
    EXPECT_EQ(band->child(0)->object(), static_cast<QObject*>(search.Band()->view()));
    EXPECT_EQ(band->child(1)->object(), static_cast<QObject*>(search.Band()->lineEdit()));
    EXPECT_TRUE(band->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
    // The search's outcome is shown in the dialog, readable.
    search.ShowOutcome("Search failed: Cannot connect to 127.0.0.1:1: connection refused");
    // findChild returns the first StatusLine in the dialog, which is where the outcome is shown.
    EXPECT_EQ(Text(search.findChild<StatusLine*>()),
              "Search failed: Cannot connect to 127.0.0.1:1: connection refused");

    CConnectionDialog options;
    EXPECT_EQ(Name(options.AccessType()), "Internet Access Type");
    EXPECT_EQ(Value(options.AccessType()), "Preconfigured IE Settings");
}

TEST(ScreenReader, EveryWindowHasAName) {
    TempHome::ResetSettings();
    // The chooser is given a list file path that does not exist, and it must still carry a window
    // name.
    CSummitUrlDialog chooser(nullptr, QStringLiteral("/nonexistent/summit.txt"));
    CDetailsDialog details("DX de OH2BH:     14025.0  JA1XYZ\r\n", false);
    CDetailsDialog note("Posting DX Spot...\r\nCallsign: K1ABC", true);
    CLoginDialog login("The server 127.0.0.1:80 asks for a login", "");
    NoSearch exchange;
    CDbSearchDialog search(exchange);
    CConnectionDialog options;
    // The class name in the failure message tells which window had an empty name.
    for (QWidget* window :
         std::initializer_list<QWidget*>{&chooser, &details, &note, &login, &search, &options})
        EXPECT_FALSE(Name(window).isEmpty()) << window->metaObject()->className();
    // The note dialog, built with true, is named "Posting to DX Summit". The plain details dialog
    // is named "Details".
    EXPECT_EQ(Name(&chooser), "Connect to DX Summit");
    EXPECT_EQ(Name(chooser.List()), "DX Summit page");
    EXPECT_EQ(Name(&note), "Posting to DX Summit");
    EXPECT_EQ(Name(&details), "Details");
    EXPECT_EQ(Name(login.User()), "User");
    EXPECT_EQ(Name(login.Password()), "Password");
}
