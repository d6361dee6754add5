// The engine's URL rules: splitting, the archive file name (traversal attempts included) and
// the proxy text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/ProgramFolder.h"
#include "summit/HttpUrl.h"

using namespace summit;

// Each case checks the normalised URL, the effective scheme, host, port and object. Stored is the
// URL kept as the request's URL.
TEST(HttpUrl, Splitting) {
    struct Case {
        const char* url;
        const char* stored;  // the request's URL
        const char* scheme;
        const char* host;
        unsigned port;
        const char* object;
    } cases[] = {
        {"http://www.dxsummit.fi/DxSpots.aspx?count=25&range=1",
         "http://www.dxsummit.fi/DxSpots.aspx?count=25&range=1", "http", "www.dxsummit.fi", 80,
         "/DxSpots.aspx?count=25&range=1"},
        // Without a scheme: "http://" is put in front.
        {"www.dxsummit.fi/DxSpots.aspx?count=25&range=1",
         "http://www.dxsummit.fi/DxSpots.aspx?count=25&range=1", "http", "www.dxsummit.fi", 80,
         "/DxSpots.aspx?count=25&range=1"},
        {"localhost:8080/a/b?c=1", "http://localhost:8080/a/b?c=1", "http", "localhost", 8080,
         "/a/b?c=1"},
        {"https://h.example/x", "https://h.example/x", "https", "h.example", 443, "/x"},
        // Port 443 is always TLS, whatever the scheme says.
        {"http://h.example:443/x", "http://h.example:443/x", "https", "h.example", 443, "/x"},
        {"http://h.example", "http://h.example", "http", "h.example", 80, "/"},
        {"http://h.example/a#part", "http://h.example/a#part", "http", "h.example", 80, "/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // ParseHttpUrl returns an empty optional for a URL it rejects, and that is checked at the
        // end.
        auto r = ParseHttpUrl(QString::fromLatin1(c.url));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->url, c.stored);
        EXPECT_EQ(r->scheme, c.scheme);
        EXPECT_EQ(r->host, c.host);
        EXPECT_EQ(r->port, c.port);
        EXPECT_EQ(r->object, c.object);
        EXPECT_TRUE(r->fetchUrl.startsWith(r->scheme + "://"));
    }
    // An empty string and a host containing a blank are both rejected.
    EXPECT_FALSE(ParseHttpUrl("").has_value());
    EXPECT_FALSE(ParseHttpUrl("http://exa mple.com/").has_value());
}

// Whatever the object holds, the result is either a plain name or kSafeArchiveName, never a path
// part or a dot name.
TEST(HttpUrl, ArchiveFileNameStaysInTheArchiveFolder) {
    struct Case {
        const char* object;
        QString name;
    } cases[] = {
        {"/DxSpots.aspx?count=25&range=1", "DxSpots.aspx"},
        {"/a/b/page.htm", "page.htm"},
        {"/SendSpot.aspx", "SendSpot.aspx"},
        {"\\dir\\file.htm", "file.htm"},  // no "/": after the last "\"
        {"noslash?x=1", "noslash"},       // neither: the whole object, query cut
        {"a", "a"},                       // shorter than 2 characters: the whole object
        {"/ page.htm ", "page.htm"},
        {"/?x=/../../etc/passwd", "passwd"},  // still a plain name in the folder
        {"/", kSafeArchiveName},
        {"/dir/", kSafeArchiveName},
        {"/?count=25", kSafeArchiveName},
        {"/..", kSafeArchiveName},
        {"/x/.", kSafeArchiveName},
        {"/..?x=1", kSafeArchiveName},
        {"..", kSafeArchiveName},
        {"/a\nb", kSafeArchiveName},
        {"", kSafeArchiveName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // ArchiveFileName is given only the object part of a URL, not a whole URL.
        EXPECT_EQ(ArchiveFileName(QString::fromLatin1(c.object)), c.name);
    }
    // A 201-character name falls back to the safe name, so overlong names are never used as they
    // stand.
    EXPECT_EQ(ArchiveFileName("/" + QString(201, QLatin1Char('n'))), kSafeArchiveName);
}

TEST(HttpUrl, StoredPathOfHostileUrlsIsInsideTheFolder) {
    QTemporaryDir folder;
    // With the program folder set to a temporary directory, ArchiveFolder lies inside it.
    platform::SetProgramFolder(folder.path());
    // These cover plain, percent-encoded, backslash and scheme-less ways of climbing out of the
    // folder, and URLs with no object at all.
    for (const char* url :
         {"http://h/a/../../etc/passwd", "http://h/..", "http://h/%2e%2e", "http://h/..%2f..%2fetc",
          "h/../../x", "http://h/.", "http://h", "http://h/x/..\\..\\y"}) {
        SCOPED_TRACE(url);
        QString path = ArchivePathForUrl(QString::fromLatin1(url));
        ASSERT_FALSE(path.isEmpty());
        QFileInfo info(path);
        // Both sides are cleaned before comparing, so the stored file's parent must be exactly the
        // archive folder.
        EXPECT_EQ(QDir::cleanPath(info.absolutePath()), QDir::cleanPath(platform::ArchiveFolder()));
        EXPECT_NE(info.fileName(), "..");
        EXPECT_NE(info.fileName(), ".");
    }
    // A scheme-less listing URL is stored under its last path element, with the query dropped.
    EXPECT_EQ(ArchivePathForUrl("www.dxsummit.fi/DxSpots.aspx?count=25&range=1"),
              platform::ArchiveFolder() + "/DxSpots.aspx");
}

// GET and POST treat a missing port differently, and an empty address always gives empty text
// whatever the port.
TEST(HttpUrl, ProxyText) {
    struct Case {
        bool post;
        const char* address;
        const char* port;
        const char* text;
    } cases[] = {
        {false, "proxy.lan", "", "proxy.lan:80"},  // GET: port 80 when none is given
        {false, "proxy.lan", "3128", "proxy.lan:3128"},
        {false, "proxy.lan:8080", "3128", "proxy.lan:8080"},  // already has one: unchanged
        {true, "proxy.lan", "3128", "proxy.lan"},             // POST: the address as it stands
        {true, "proxy.lan:8080", "", "proxy.lan:8080"},
        {false, "", "3128", ""},
        {true, "", "3128", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The address doubles as the trace label, so a failing case can be found.
        EXPECT_EQ(ProxyText(c.post, c.address, c.port), c.text);
    }
}
