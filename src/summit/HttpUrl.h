// The URL rules of the HTTP engine: splitting a URL, naming its archive file and building the
// proxy text, kept apart so that the Summit page derives exactly the names the engine uses.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace summit {

struct HttpUrl {
    QString url;     // what is requested, "http://" added when the text had no scheme
    QString scheme;  // "http" or "https"
    QString host;
    QString object;  // path and query as sent to the host
    std::uint16_t port = 80;
    QString fetchUrl;  // the whole URL as fetched (https whenever the port is 443)
};

// Splits an http or https URL; when that fails, tries again with "http://" in front.
// A server on port 443 is always spoken to over TLS, whatever the scheme says.
std::optional<HttpUrl> ParseHttpUrl(const QString& url);

// The name of the file in the archive folder for an object ("/DxSpots.aspx?count=25" gives
// "DxSpots.aspx"). Names that would leave the folder or name no file give kSafeArchiveName.
QString ArchiveFileName(const QString& object);
inline const QString kSafeArchiveName = QStringLiteral("index.html");

// The full path of the stored response for a URL as the caller passed it; empty when the
// URL cannot be parsed.
QString ArchivePathForUrl(const QString& url);

// The proxy text for the named-proxy access type: a GET adds ":" + port (80 when empty) to
// an address without a colon, a POST uses the address as it stands. Empty: no proxy named.
QString ProxyText(bool post, const QString& address, const QString& port);

}  // namespace summit
