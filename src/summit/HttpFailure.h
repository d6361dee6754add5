// Why a request failed, told so that a user can act on it: a certificate that is not trusted
// (whose, and why), a header line too long to take, a redirect to a scheme that is not
// followed, a time limit that ran out, a server or proxy that refused the connection or
// whose name is not known. Other failures keep the plain send failure.
#pragma once

#include <curl/curl.h>

#include <QString>
#include <atomic>
#include <optional>

struct HttpFailure {
    int code;  // a CHttpEngine status code
    QString text;
};

// What the transfer saw of a request that libcurl ended with an error.
struct HttpFailureFacts {
    CURLcode result = CURLE_OK;
    QString errorText;         // libcurl's error buffer
    bool headersDone = false;  // the final answer's header had arrived
    bool connected = false;    // a request went out on a connection
    QString location;          // the last redirect's Location, as sent
    QString place;             // host:port of the server asked last
    long osErrno = 0;          // the system's reason for a connection that failed
    int connectSeconds = 60;
    int silentSeconds = 120;
};

// nullopt: nothing more to say than that the request could not be sent. For a certificate
// that is not trusted, `failed` is asked again (its settings, no request sent, nothing
// verified) for the certificate itself; that ends early when `running` is cleared.
std::optional<HttpFailure> DescribeFailure(CURL* failed, const HttpFailureFacts& facts,
                                           const std::atomic<bool>& running);

// A text from a server as a status line may show it: no control characters, cut when long.
QString ShownServerText(const QString& text, int longest = 160);
