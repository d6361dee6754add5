// The HTTP engine through a real proxy (tinyproxy on loopback) and against an HTTPS server
// with a certificate made for the test.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/ProgramFolder.h"
#include "summit/CHttpEngine.h"
#include "support/HttpStatusRecorder.h"
#include "support/HttpTestServer.h"
#include "support/TestProxy.h"

namespace {

using Codes = std::vector<int>;

// Builds the fixture path by going one level up from the support folder into summit/fixtures. The
// ".." stays in the string and is resolved only when the file is opened.
QString FixtureFolder() {
    return HttpTestServer::SupportFolder() + QStringLiteral("/../summit/fixtures");
}

// A file that cannot be opened reads as an empty array. A missing stored file and an empty one
// therefore compare the same, and the tests use isEmpty to mean nothing was stored.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own temporary program folder, so no stored answer from an earlier test can be
// read back. The engine sends its codes to the recorder's window handle.
class EngineHarness : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp before the program folder is pointed anywhere, and the
        // test body is not run.
        ASSERT_TRUE(folder_.isValid());
        // The program folder must be set first, because ArchiveFolder, which Stored reads from,
        // lies inside it.
        platform::SetProgramFolder(folder_.path());
        engine_.SetOwnerWindow(recorder_.Handle());
    }
    // Runs one request to its end and returns the codes the worker sent.
    Codes Run(bool post, const QString& url, const QString& body = {}) {
        // Codes left from an earlier Run are dropped, so each call returns only its own.
        recorder_.codes.clear();
        bool started = post ? engine_.Post(url, body) : engine_.Get(url);
        // The wait runs whether or not the request started. A false result from RunUntilIdle is
        // recorded as a failure, and the codes gathered so far are still returned.
        EXPECT_TRUE(RunUntilIdle([this] { return engine_.IsBusy(); }));
        // A request that never started is compared by SentCodes; a started one by
        // SentCodesWithoutCounts, which is the form all the multi-code expectations use.
        if (!started) return recorder_.SentCodes();
        return recorder_.SentCodesWithoutCounts();
    }
    // The name is the file name the engine gives the answer inside the archive folder, for example
    // "headers" for a request to /headers.
    QByteArray Stored(const char* name) const {
        return ReadAll(platform::ArchiveFolder() + "/" + name);
    }

    // Members are destroyed in reverse order. The engine goes first, then the recorder whose
    // handle it holds, and the folder it writes into goes last.
    QTemporaryDir folder_;
    HttpStatusRecorder recorder_;
    CHttpEngine engine_;
};

// The server and the proxy are shared by every test of the suite. Each test only checks that they
// are running.
class HttpProxyTest : public EngineHarness {
protected:
    // SetUpTestSuite cannot assert, so a server or proxy that failed to start is caught by each
    // test's SetUp instead.
    static void SetUpTestSuite() {
        server_ = new HttpTestServer(FixtureFolder());
        proxy_ = new TestProxy();
    }
    // The objects are deleted in the reverse order of their creation.
    static void TearDownTestSuite() {
        delete proxy_;
        delete server_;
    }
    // no_proxy and NO_PROXY are cleared so that a host list in the environment cannot route
    // loopback requests around the proxy.
    void SetUp() override {
        EngineHarness::SetUp();
        ASSERT_TRUE(server_->Running());
        ASSERT_TRUE(proxy_->Running()) << "tinyproxy did not start";
        ::unsetenv("no_proxy");
        ::unsetenv("NO_PROXY");
    }
    // Only the system-settings test sets http_proxy. Clearing it after every test keeps it from
    // reaching the others.
    void TearDown() override { ::unsetenv("http_proxy"); }
    QString Port() const { return QString::number(proxy_->Port()); }
    // The /headers answer holds the request headers the server received, and a "Via: " line in
    // them marks a request forwarded by a proxy.
    static bool Proxied(const QByteArray& headers) { return headers.contains("Via: "); }

    static HttpTestServer* server_;
    static TestProxy* proxy_;
};
// Both stay null until SetUpTestSuite runs.
HttpTestServer* HttpProxyTest::server_ = nullptr;
TestProxy* HttpProxyTest::proxy_ = nullptr;

TEST_F(HttpProxyTest, NamedProxyCarriesGetAndPost) {
    // Access type 2 is the one these tests pair with SetProxy. The loop below tries the port given
    // separately and the port written into the address.
    engine_.SetAccessType(2);
    // Address and port apart, or the port already in the address: both reach the proxy.
    for (auto [address, port] : {std::pair{QStringLiteral("127.0.0.1"), Port()},
                                 std::pair{"127.0.0.1:" + Port(), QString()}}) {
        SCOPED_TRACE(address.toStdString());
        engine_.SetProxy(address, port, "", "");
        // The same five codes are expected for each address form. The next check shows the request
        // really went through the proxy.
        EXPECT_EQ(Run(false, server_->Url("/headers")), (Codes{7, 13, 14, 8, 18}));
        // On failure the stored headers are printed, so the missing Via line can be seen.
        EXPECT_TRUE(Proxied(Stored("headers"))) << Stored("headers").constData();
    }
    engine_.SetProxy("127.0.0.1:" + Port(), "", "", "");
    // /echo stores the posted body as it came, so equality shows the body passed through the proxy
    // unchanged.
    EXPECT_EQ(Run(true, server_->Url("/echo"), "call=OH2XX&freq=14025"), (Codes{7, 13, 14, 8, 18}));
    EXPECT_EQ(Stored("echo"), "call=OH2XX&freq=14025");
    EXPECT_EQ(Run(true, server_->Url("/headers"), "a=1"), (Codes{7, 13, 14, 8, 18}));
    EXPECT_TRUE(Proxied(Stored("headers")));
}

// A port without an address is not enough to use the proxy.
TEST_F(HttpProxyTest, NamedProxyWithoutAddressOpensNothing) {
    engine_.SetAccessType(2);
    engine_.SetProxy("", Port(), "", "");
    // GET and POST alike stop at the single code 4.
    EXPECT_EQ(Run(false, server_->Url("/headers")), (Codes{4}));
    EXPECT_EQ(Run(true, server_->Url("/echo"), "a=1"), (Codes{4}));
}

// The same http_proxy value stays set for both access types, so only the access type differs
// between the two runs.
TEST_F(HttpProxyTest, SystemSettingsFollowTheEnvironmentAndDirectIgnoresThem) {
    ::setenv("http_proxy", ("http://127.0.0.1:" + Port()).toLatin1().constData(), 1);
    // Access type 0 follows http_proxy, and the Via line proves the request took that route.
    engine_.SetAccessType(0);
    EXPECT_EQ(Run(false, server_->Url("/headers")), (Codes{7, 13, 14, 8, 18}));
    EXPECT_TRUE(Proxied(Stored("headers")));
    // Access type 1 ignores the variable that is still set, and no Via line appears.
    engine_.SetAccessType(1);
    EXPECT_EQ(Run(false, server_->Url("/headers")), (Codes{7, 13, 14, 8, 18}));
    EXPECT_FALSE(Proxied(Stored("headers")));
}

// A second proxy that asks for a login. It lives only for this test, on its own port.
TEST_F(HttpProxyTest, ProxyLoginIsGivenWhenAsked) {
    TestProxy guarded("ham", "radio73");
    ASSERT_TRUE(guarded.Running());
    engine_.SetAccessType(2);
    engine_.SetProxy("127.0.0.1", QString::number(guarded.Port()), "", "");
    // Without a user name and password the run ends after three codes, the last one 36.
    EXPECT_EQ(Run(false, server_->Url("/headers")), (Codes{7, 8, 36}));  // the proxy asks
    // The same proxy given the matching login carries the request like the open one.
    engine_.SetProxy("127.0.0.1", QString::number(guarded.Port()), "ham", "radio73");
    EXPECT_EQ(Run(false, server_->Url("/headers")), (Codes{7, 13, 14, 8, 18}));
    EXPECT_TRUE(Proxied(Stored("headers")));
}

// A GET through a proxy named without any port goes to port 80 of the proxy. Our server
// stands in for the proxy there and answers proxy requests itself.
TEST_F(HttpProxyTest, GetAddsPortEightyToAProxyWithoutPort) {
    // Binding port 80 can fail where the test lacks the right to it or the port is in use, and the
    // test is then skipped, not failed.
    HttpTestServer onEighty(FixtureFolder(), {}, {}, 80);
    if (!onEighty.Running()) GTEST_SKIP() << "port 80 of 127.0.0.1 is not ours to use here";
    engine_.SetAccessType(2);
    // Both the port in the address and the separate port are empty, so ProxyText adds port 80 for
    // this GET.
    engine_.SetProxy("127.0.0.1", "", "", "");
    // The target URL's own port is not used. The stored answer comes from the server on port 80.
    EXPECT_EQ(Run(false, "http://127.0.0.1:9/fixtures/page.htm"), (Codes{7, 13, 14, 8, 18}));
    // The server answers a proxy-style request by naming the full URL it was asked for, which
    // shows the GET arrived in proxy form.
    EXPECT_EQ(Stored("page.htm"), "PROXIED http://127.0.0.1:9/fixtures/page.htm");
}

class HttpsTest : public EngineHarness {
protected:
    // A self-signed certificate for the given names, made with openssl.
    bool MakeCertificate(const QString& names, QString& certificate, QString& key) {
        // The counter is shared by every test in the process, so file names keep rising from one
        // call to the next, for example "1.crt", then "2.crt".
        static int serial = 0;
        QString stem = keys_.filePath(QString::number(++serial));
        certificate = stem + ".crt";
        key = stem + ".key";
        QProcess openssl;
        // The command makes a self-signed X.509 certificate with a new P-256 EC key, left
        // unencrypted by -nodes, valid for two days. Its subject and subjectAltName come from the
        // arguments.
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", key, "-out", certificate, "-days", "2", "-subj",
                       "/CN=Orvale test", "-addext", "subjectAltName=" + names});
        // The certificate counts as made only if openssl finished within 60 seconds, exited with 0
        // and left the certificate file. A missing openssl program yields false.
        return openssl.waitForFinished(60000) && openssl.exitCode() == 0 &&
               QFile::exists(certificate);
    }
    QTemporaryDir keys_;
};

TEST_F(HttpsTest, CertificatesAndHostNamesAreVerified) {
    QString certificate, key;
    ASSERT_TRUE(MakeCertificate("DNS:localhost,IP:127.0.0.1", certificate, key));
    HttpTestServer server(FixtureFolder(), certificate, key);
    ASSERT_TRUE(server.Running());
    // Access type 1 ignores proxy settings, so the request goes straight to the TLS server.
    engine_.SetAccessType(1);
    QString url = server.Url("/fixtures/DxSpots.aspx");
    // The test would prove nothing if the server had fallen back to plain HTTP.
    ASSERT_TRUE(url.startsWith("https://"));

    // The texts come with their codes and live only while a code is handled.
    QString shown;
    // Each code overwrites shown, so after a Run it holds the text of the last code.
    recorder_.onCode = [&](int code, std::intptr_t value) {
        shown = CHttpEngine::StatusText(code, value);
    };

    // Not signed by anyone we trust: refused, nothing stored, and the status says whose
    // certificate it is and why it is not trusted.
    EXPECT_EQ(Run(false, url), (Codes{7, 8, 28}));
    // A refused connection stores nothing under the archive name.
    EXPECT_TRUE(Stored("DxSpots.aspx").isEmpty());
    EXPECT_EQ(shown,
              "The server's certificate is not trusted: self-signed certificate (CN = Orvale test, "
              "for DNS:localhost, IP Address:127.0.0.1, issued by CN = Orvale test)");

    // The server's own certificate is named as the one to trust. The same URL then succeeds.
    engine_.SetCertificateFile(certificate);
    EXPECT_EQ(Run(false, url), (Codes{7, 13, 14, 8, 18}));
    // The stored answer matches the fixture byte for byte.
    EXPECT_EQ(Stored("DxSpots.aspx"), ReadAll(FixtureFolder() + "/DxSpots.aspx"));

    // Trusted, but made out for another host.
    QString otherCertificate, otherKey;
    // A second certificate made out only for a name that does not match the address the URL uses.
    ASSERT_TRUE(MakeCertificate("DNS:elsewhere.invalid", otherCertificate, otherKey));
    HttpTestServer other(FixtureFolder(), otherCertificate, otherKey);
    ASSERT_TRUE(other.Running());
    engine_.SetCertificateFile(otherCertificate);
    // The codes are the same as for an untrusted certificate.
    EXPECT_EQ(Run(false, other.Url("/fixtures/DxSpots.aspx")), (Codes{7, 8, 28}));
    // The status text names the address that was connected to and the names the certificate is
    // for.
    EXPECT_TRUE(shown.contains("127.0.0.1")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("for DNS:elsewhere.invalid")) << shown.toStdString();
    // DxSpots.aspx from the earlier successful fetch is in the same archive folder. The refused
    // fetch may leave that copy or empty it, but must not write anything else.
    EXPECT_TRUE(Stored("DxSpots.aspx").isEmpty() ||
                Stored("DxSpots.aspx") == ReadAll(FixtureFolder() + "/DxSpots.aspx"));
}

}  // namespace
