#include "HttpUrl.h"

#include <curl/curl.h>

#include <memory>

#include "platform/ProgramFolder.h"

namespace summit {

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Any failure or absent part gives an empty string, so callers treat empty as missing.
QString Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, flags) != CURLUE_OK || !text) return {};
    QString result = QString::fromUtf8(text);
    curl_free(text);
    return result;
}

std::optional<HttpUrl> TryParse(const QString& text) {
    UrlHandle u(curl_url());
    if (!u) return std::nullopt;
    if (curl_url_set(u.get(), CURLUPART_URL, text.toUtf8().constData(), 0) != CURLUE_OK)
        return std::nullopt;
    HttpUrl r;
    r.url = text;
    r.scheme = Part(u.get(), CURLUPART_SCHEME).toLower();
    if (r.scheme != QLatin1String("http") && r.scheme != QLatin1String("https"))
        return std::nullopt;
    r.host = Part(u.get(), CURLUPART_HOST);
    if (r.host.isEmpty()) return std::nullopt;
    bool ok = false;
    unsigned port = Part(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) return std::nullopt;
    r.port = static_cast<std::uint16_t>(port);
    r.object = Part(u.get(), CURLUPART_PATH);
    if (r.object.isEmpty()) r.object = QStringLiteral("/");
    char* query = nullptr;
    if (curl_url_get(u.get(), CURLUPART_QUERY, &query, 0) == CURLUE_OK && query) {
        r.object += QLatin1Char('?') + QString::fromUtf8(query);
        curl_free(query);
    }
    if (r.port == 443 && r.scheme != QLatin1String("https")) {
        r.scheme = QStringLiteral("https");
        if (curl_url_set(u.get(), CURLUPART_SCHEME, "https", 0) != CURLUE_OK) return std::nullopt;
    }
    r.fetchUrl = Part(u.get(), CURLUPART_URL);
    if (r.fetchUrl.isEmpty()) return std::nullopt;
    return r;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(const QString& url) {
    if (url.isEmpty()) return std::nullopt;
    if (auto r = TryParse(url)) return r;
    return TryParse(QStringLiteral("http://") + url);
}

QString ArchiveFileName(const QString& object) {
    QString name = object;
    // An object of one character, such as "/", is kept whole; its slash then marks it unsafe,
    // giving kSafeArchiveName.
    if (object.size() >= 2) {
        qsizetype cut = object.lastIndexOf(QLatin1Char('/'));
        // A backslash is a separator only when the object has no forward slash.
        if (cut < 0) cut = object.lastIndexOf(QLatin1Char('\\'));
        if (cut >= 0) name = object.mid(cut + 1);
    }
    qsizetype query = name.indexOf(QLatin1Char('?'));
    if (query >= 0) name.truncate(query);
    name = name.trimmed();
    // The name comes from the server's side of the world: it must stay a plain file name
    // inside the archive folder.
    bool unsafe = name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
                  name.size() > 200 || name.contains(QLatin1Char('/'));
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) unsafe = true;
    return unsafe ? kSafeArchiveName : name;
}

QString ArchivePathForUrl(const QString& url) {
    auto parsed = ParseHttpUrl(url);
    if (!parsed) return {};
    return platform::ArchiveFolder() + QLatin1Char('/') + ArchiveFileName(parsed->object);
}

QString ProxyText(bool post, const QString& address, const QString& port) {
    if (address.isEmpty()) return {};
    // A colon means the address carries its own port. A GET to "proxy" with an empty port gives
    // "proxy:80".
    if (post || address.contains(QLatin1Char(':'))) return address;
    return address + QLatin1Char(':') + (port.isEmpty() ? QStringLiteral("80") : port);
}

}  // namespace summit
