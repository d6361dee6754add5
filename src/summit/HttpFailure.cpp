/*
 * Turns a failed libcurl transfer into an engine status code and a sentence a user can act on, or
 * into nothing when the failure gives no more to say. DescribeFailure chooses by the libcurl
 * result. The helpers pull a host, port or name out of libcurl's error text and put a system errno
 * into words. For an untrusted certificate, a handshake-only connection on a copy of the failed
 * handle reads whom the certificate was issued to. Text that came from a server passes through
 * ShownServerText before it reaches a sentence.
 */
#include "HttpFailure.h"

#include <sys/socket.h>

#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <cstring>

#include "CHttpEngine.h"

namespace {

// The certificate that a handshake without verification shows: "CN = ..., issued by CN = ...",
// with the names it is made out for. Empty when the server cannot be reached again.
QString CertificateOwner(CURL* failed, int connectSeconds, const std::atomic<bool>& running) {
    // The duplicate carries the failed handle's settings (proxy, timeouts, CA file), so the look
    // goes the same way as the request did.
    CURL* probe = curl_easy_duphandle(failed);
    if (!probe) return {};
    char errors[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(probe, CURLOPT_ERRORBUFFER, errors);
    // The copy keeps the transfer's callbacks, which would report this look as a request.
    curl_easy_setopt(probe, CURLOPT_HEADERFUNCTION, nullptr);
    curl_easy_setopt(probe, CURLOPT_WRITEFUNCTION, nullptr);
    curl_easy_setopt(probe, CURLOPT_RESOLVER_START_FUNCTION, nullptr);
    curl_easy_setopt(probe, CURLOPT_PREREQFUNCTION, nullptr);
    // Sockets opened for the look are close-on-exec, as the transfer's own are, so no child
    // process inherits them.
    curl_easy_setopt(
        probe, CURLOPT_OPENSOCKETFUNCTION,
        +[](void*, curlsocktype, curl_sockaddr* address) -> curl_socket_t {
            return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        });
    // Only the handshake: no request goes to a server that is not trusted.
    curl_easy_setopt(probe, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(probe, CURLOPT_FOLLOWLOCATION, 0L);
    // Verification is off only on this copy, which sends no request, so that the chain can be read
    // although it failed verification; CERTINFO asks libcurl to keep it.
    curl_easy_setopt(probe, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(probe, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(probe, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(probe, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectSeconds));
    // The effective URL is the last one the transfer used, so after a redirect the look goes to
    // the server whose certificate failed.
    char* url = nullptr;
    if (curl_easy_getinfo(failed, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
        curl_easy_setopt(probe, CURLOPT_URL, url);

    QString owner;
    CURLM* multi = curl_multi_init();
    if (multi && curl_multi_add_handle(multi, probe) == CURLM_OK) {
        // Starts as a timeout, so a loop left through a perform error or a cleared running flag
        // gives no owner text.
        CURLcode result = CURLE_OPERATION_TIMEDOUT;
        // The loop waits at most 100 ms per poll, so clearing running ends the look within about
        // that time.
        for (bool done = false; !done && running;) {
            int active = 0;
            if (curl_multi_perform(multi, &active) != CURLM_OK) break;
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                result = message->data.result;
                done = true;
            }
            if (!done) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        curl_certinfo* chain = nullptr;
        if (result == CURLE_OK && curl_easy_getinfo(probe, CURLINFO_CERTINFO, &chain) == CURLE_OK &&
            chain && chain->num_of_certs > 0) {
            QString subject, issuer, names;
            for (curl_slist* item = chain->certinfo[0]; item; item = item->next) {
                const QString line = QString::fromUtf8(item->data);
                // section(':', 1) keeps everything after the first colon, so "Subject:CN = a:b"
                // gives "CN = a:b".
                const QString value = line.section(QLatin1Char(':'), 1);
                if (line.startsWith(QLatin1String("Subject:")))
                    subject = value;
                else if (line.startsWith(QLatin1String("Issuer:")))
                    issuer = value;
                else if (line.startsWith(QLatin1String("X509v3 Subject Alternative Name:")))
                    names = value;
            }
            QStringList parts;
            if (!subject.isEmpty()) parts << ShownServerText(subject, 100);
            if (!names.isEmpty()) parts << QStringLiteral("for ") + ShownServerText(names, 100);
            if (!issuer.isEmpty())
                parts << QStringLiteral("issued by ") + ShownServerText(issuer, 100);
            // E.g. "CN = x, for DNS:x, issued by CN = y"; each part is cut after 100 characters.
            owner = parts.join(QStringLiteral(", "));
        }
        curl_multi_remove_handle(multi, probe);
    }
    // The probe is freed on every path, also when the multi handle could not be made or could not
    // take it.
    if (multi) curl_multi_cleanup(multi);
    curl_easy_cleanup(probe);
    return owner;
}

// libcurl's words for a failed verification, without its prefixes.
QString VerificationProblem(const HttpFailureFacts& facts) {
    QString why = facts.errorText.trimmed();
    // "SSL certificate problem: self-signed certificate" gives "self-signed certificate".
    for (const char* prefix : {"SSL certificate problem: ", "SSL: "})
        if (why.startsWith(QLatin1String(prefix))) why = why.mid(int(std::strlen(prefix)));
    // With an empty error buffer, libcurl's general text for the result code is used instead.
    if (why.isEmpty()) why = QString::fromUtf8(curl_easy_strerror(facts.result));
    return ShownServerText(why);
}

// The system's reason for a connection that could not be made, in a user's words.
QString ConnectProblem(long osErrno) {
    switch (osErrno) {
        case 0:
            return QStringLiteral("the connection could not be made");
        case ECONNREFUSED:
            return QStringLiteral("connection refused");
        case ENETUNREACH:
            return QStringLiteral("the network cannot be reached");
        case EHOSTUNREACH:
            return QStringLiteral("there is no route to it");
        default: {
            // Other errno values take the C library's message with its first letter lowered to fit
            // after a colon: "Connection timed out" gives "connection timed out".
            QString text = QString::fromLocal8Bit(std::strerror(static_cast<int>(osErrno)));
            if (!text.isEmpty()) text[0] = text[0].toLower();
            return text;
        }
    }
}

// "host:port" that libcurl names in "Failed to connect to HOST port PORT ...": the server, or
// the proxy in front of it. Empty when its words say no such thing.
QString FailedPlace(const QString& errorText) {
    // "Failed to connect to Example.org port 443 after 5 ms" gives "example.org:443", lower-cased
    // to compare with the transfer's place.
    static const QRegularExpression kFailed(QStringLiteral("connect to (\\S+) port (\\d+)"));
    const QRegularExpressionMatch m = kFailed.match(errorText);
    if (!m.hasMatch()) return {};
    return m.captured(1).toLower() + QLatin1Char(':') + m.captured(2);
}

// The name libcurl could not look up ("Could not resolve host: NAME").
QString UnknownName(const QString& errorText) {
    // The last ": " is used, so "Could not resolve host: a.example" gives "a.example"; a text
    // without ": " gives an empty name.
    const qsizetype colon = errorText.lastIndexOf(QLatin1String(": "));
    return colon < 0 ? QString() : errorText.mid(colon + 2).trimmed();
}

}  // namespace

QString ShownServerText(const QString& text, int longest) {
    QString shown;
    // Every non-printable character, control characters included, becomes "?"; a 200-character
    // text with longest 160 shows its first 160 characters and then "...".
    for (QChar c : text.trimmed()) shown += c.isPrint() ? c : QChar(u'?');
    if (shown.size() > longest) shown = shown.left(longest) + QStringLiteral("...");
    return shown;
}

std::optional<HttpFailure> DescribeFailure(CURL* failed, const HttpFailureFacts& facts,
                                           const std::atomic<bool>& running) {
    switch (facts.result) {
        case CURLE_PEER_FAILED_VERIFICATION: {
            QString text = QStringLiteral("The server's certificate is not trusted: ") +
                           VerificationProblem(facts);
            // The look may take up to the connect time limit; running lets a stop end it early.
            const QString owner = CertificateOwner(failed, facts.connectSeconds, running);
            if (!owner.isEmpty()) text += QStringLiteral(" (") + owner + QLatin1Char(')');
            return HttpFailure{CHttpEngine::kCertificateUntrusted, text};
        }
#if LIBCURL_VERSION_NUM >= 0x080600
        case CURLE_TOO_LARGE:
#endif
        case CURLE_OUT_OF_MEMORY:
            // libcurl keeps a header line in a buffer of bounded size and says "out of memory"
            // when a line outgrows it.
            if (facts.headersDone) return std::nullopt;
            return HttpFailure{CHttpEngine::kHeaderTooLong, {}};
        case CURLE_UNSUPPORTED_PROTOCOL:
            // Without a Location seen, the unsupported protocol did not come from a redirect and
            // the plain failure is kept.
            if (facts.location.isEmpty()) return std::nullopt;
            return HttpFailure{CHttpEngine::kRedirectRefused,
                               QStringLiteral("The server redirected to %1, which is not "
                                              "followed: only http and https are")
                                   .arg(ShownServerText(facts.location))};
        case CURLE_COULDNT_CONNECT: {
            // libcurl names the place it could not reach; another than the server asked is
            // the proxy in front of it.
            QString where = FailedPlace(facts.errorText);
            // With place "server.example:80" and libcurl naming "proxy.example:8080", the proxy is
            // blamed; a match ignoring case is the server itself.
            const bool proxy = !where.isEmpty() && !facts.place.isEmpty() &&
                               where.compare(facts.place, Qt::CaseInsensitive) != 0;
            if (where.isEmpty()) where = facts.place;
            if (where.isEmpty()) return std::nullopt;
            return HttpFailure{CHttpEngine::kCannotReach,
                               QStringLiteral("Cannot connect to %1%2: %3")
                                   .arg(proxy ? QStringLiteral("the proxy ") : QString(),
                                        ShownServerText(where), ConnectProblem(facts.osErrno))};
        }
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: {
            const bool proxy = facts.result == CURLE_COULDNT_RESOLVE_PROXY;
            QString name = UnknownName(facts.errorText);
            // section(':', 0, -2) drops the last ":port": "host.example:443" gives "host.example"
            // and "[::1]:443" gives "[::1]". Only for the server, since place never names the
            // proxy.
            if (name.isEmpty() && !proxy) name = facts.place.section(QLatin1Char(':'), 0, -2);
            if (name.isEmpty()) return std::nullopt;
            return HttpFailure{CHttpEngine::kNameUnknown,
                               QStringLiteral("Cannot find the %1 %2: its name is not known")
                                   .arg(proxy ? QStringLiteral("proxy") : QStringLiteral("server"),
                                        ShownServerText(name))};
        }
        case CURLE_OPERATION_TIMEDOUT:
            // connected means a request went out, so the limit that ran out was the silence limit
            // rather than the connect limit.
            if (facts.connected)
                return HttpFailure{CHttpEngine::kTimedOut,
                                   QStringLiteral("The server sent nothing for %1 seconds")
                                       .arg(facts.silentSeconds)};
            return HttpFailure{CHttpEngine::kTimedOut,
                               QStringLiteral("No connection to the server within %1 seconds")
                                   .arg(facts.connectSeconds)};
        default:
            return std::nullopt;
    }
}
