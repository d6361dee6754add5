// The connection options dialog over the stored settings, and the Internet dialog's log
// against a loopback server that is there and a port where nobody listens.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTest>

#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "summit/CConnectionDialog.h"
#include "summit/CInternetDialog.h"
#include "summit/SummitSettings.h"
#include "support/HttpStatusRecorder.h"
#include "support/TempHome.h"

using namespace platform;

TEST(ConnectionDialog, ShowsTheStoredValuesAndStoresThemAsTyped) {
    TempHome::ResetSettings();
    {
        CConnectionDialog fresh;
        EXPECT_EQ(fresh.Interval()->text(), "3");
        EXPECT_EQ(SummitSettings::Load().updateInterval, 3);  // what the page uses, too
        EXPECT_EQ(fresh.AccessType()->currentIndex(), 0);
        EXPECT_EQ(fresh.AccessType()->count(), 3);
        EXPECT_EQ(fresh.Password()->echoMode(), QLineEdit::Password);
        for (QWidget* field : fresh.findChildren<QLineEdit*>())
            EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
    }
    auto key = RegistryKey::Create(kSummitKey);
    key->WriteString("Callsign", "Q1ABC");
    key->WriteDword("AccessType", 2);
    key->WriteString("ProxyAddress", "proxy.example:3128");
    key->WriteString("ProxyPort", "8080");
    key->WriteString("ProxyUser", "ham");
    key->WriteString("ProxyPassword", "radio73");
    // Intervals outside 1 to 99 and texts show 3; the page uses 3 for them too.
    for (auto [stored, shown] : {std::pair{"0", "3"}, {"100", "3"}, {"abc", "3"}, {"12", "12"}}) {
        key->WriteString("UpdateInterval", stored);
        CConnectionDialog dialog;
        EXPECT_EQ(dialog.Interval()->text(), shown) << stored;
        EXPECT_EQ(SummitSettings::Load().updateInterval, QString(shown).toInt()) << stored;
    }
    CConnectionDialog dialog;
    EXPECT_EQ(dialog.Callsign()->text(), "Q1ABC");
    EXPECT_EQ(dialog.AccessType()->currentText(), "Proxy Server Connection");
    EXPECT_EQ(dialog.ProxyAddress()->text(), "proxy.example:3128");
    EXPECT_EQ(dialog.ProxyPort()->text(), "8080");
    EXPECT_EQ(dialog.Login()->text(), "ham");
    EXPECT_EQ(dialog.Password()->text(), "radio73");
    EXPECT_EQ(dialog.Password()->echoMode(), QLineEdit::Password);  // never shown

    // A stored access type beyond the list leaves the first item selected.
    key->WriteDword("AccessType", 5);
    EXPECT_EQ(CConnectionDialog().AccessType()->currentIndex(), 0);

    // An interval the page would not use is refused, and nothing is stored.
    QStringList boxes;
    SetMessageBoxHook([&](const MessageBoxCall& c) {
        boxes << c.text;
        return BoxAnswer::Ok;
    });
    dialog.Callsign()->setText("");
    QTest::keyClicks(dialog.Callsign(), "q2xyz");
    EXPECT_EQ(dialog.Callsign()->text(), "Q2XYZ");  // callsigns are capitals
    dialog.AccessType()->setCurrentIndex(1);
    for (const char* refused : {"0", "100", ""}) {
        dialog.Interval()->setText(refused);
        dialog.Store();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << refused;
    }
    EXPECT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes.value(0), "The AutoUpdate interval is a number of minutes from 1 to 99.");
    EXPECT_EQ(RegistryKey::Open(kSummitKey)->ReadString("Callsign", 19).value_or(""), "Q1ABC");
    // OK stores what was typed and closes with OK.
    dialog.Interval()->setText("99");
    dialog.Store();
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    key = RegistryKey::Open(kSummitKey);
    EXPECT_EQ(key->ReadString("Callsign", 19).value_or(""), "Q2XYZ");
    EXPECT_EQ(key->ReadString("UpdateInterval", 19).value_or(""), "99");
    EXPECT_EQ(key->ReadDword("AccessType").value_or(9), 1u);
    EXPECT_EQ(key->ReadString("ProxyPassword", 199).value_or(""), "radio73");
}

namespace {

// Waits until the dialog's attempt has ended or reached "connected".
bool Settled(CInternetDialog& d) {
    return PumpUntil([&] {
        return !d.Connection().Running() ||
               d.Connection().LastStatus() == CNetConnection::kConnected;
    });
}

}  // namespace

TEST(InternetDialog, LogForAHostThatAnswersAndOneThatDoesNot) {
    TempHome::ResetSettings();
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    const QString there =
        QStringLiteral("http://127.0.0.1:%1/DxSpots.aspx").arg(listening.serverPort());
    {
        CInternetDialog dialog(nullptr, there);
        EXPECT_FALSE(dialog.UseProxy()->isChecked());
        EXPECT_TRUE(dialog.Connection().Log().isEmpty());
        dialog.Connect();
        ASSERT_TRUE(Settled(dialog));
        dialog.reject();  // "Close" releases the connection
        EXPECT_EQ(dialog.Connection().Log(),
                  "\r\nEstablishing Internet connection, without proxy...\r\n"
                  "We are waiting for the connection\r\n"
                  "Connected directly to the network successfully\r\n"
                  "Connection released\r\n");
        EXPECT_TRUE(dialog.LogField()->toPlainText().contains("Connection released"));
    }
    {
        // "Use Proxy" with no proxy set up: the log says it goes directly, as it does.
        CInternetDialog dialog(nullptr, there);
        dialog.UseProxy()->setChecked(true);
        dialog.Connect();
        ASSERT_TRUE(Settled(dialog));
        dialog.reject();
        EXPECT_EQ(dialog.Connection().Log(),
                  "\r\nEstablishing Internet connection, without proxy (none is set up in the "
                  "Connection Options)...\r\n"
                  "We are waiting for the connection\r\n"
                  "Connected directly to the network successfully\r\n"
                  "Connection released\r\n");
    }

    // Nobody listens on the port the server had: the connection is refused.
    const quint16 port = listening.serverPort();
    listening.close();
    CInternetDialog dialog(nullptr, QStringLiteral("http://127.0.0.1:%1/").arg(port));
    dialog.Connect();
    ASSERT_TRUE(Settled(dialog));
    const QString log = dialog.Connection().Log();
    EXPECT_TRUE(log.contains("Encountered Error 0x80040002\r\n")) << log.toStdString();
    EXPECT_TRUE(log.endsWith("Connection released\r\n")) << log.toStdString();
    EXPECT_FALSE(log.contains("successfully"));
}

TEST(InternetDialog, ConnectTwiceReleasesTheFirstAndUsesTheProxyWhenAsked) {
    TempHome::ResetSettings();
    QTcpServer proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    auto key = RegistryKey::Create(kSummitKey);
    key->WriteDword("AccessType", 2);
    key->WriteString("ProxyAddress", "127.0.0.1");
    key->WriteString("ProxyPort", QString::number(proxy.serverPort()));
    // The DX Summit host itself is never tried when the proxy is used.
    CInternetDialog dialog(nullptr, "http://nowhere.invalid/");
    dialog.UseProxy()->setChecked(true);
    dialog.Connect();
    ASSERT_TRUE(Settled(dialog));
    dialog.Connect();
    ASSERT_TRUE(Settled(dialog));
    dialog.reject();
    const QString proxied =
        QStringLiteral("Connected to network via proxy: 127.0.0.1:%1 successfully\r\n")
            .arg(proxy.serverPort());
    const QString one =
        "\r\nEstablishing Internet connection, using proxy...\r\n"
        "We are waiting for the connection\r\n" +
        proxied + "Connection released\r\n";
    EXPECT_EQ(dialog.Connection().Log(), one + one);
}
