#include "ClusterReplyWatch.h"

#include <QRegularExpression>

#include "platform/Text.h"

namespace {

// A callsign without its SSID ("Q1ABC-2" is Q1ABC), in capitals.
QString BaseCall(const QString& call) {
    return call.trimmed().section(QLatin1Char('-'), 0, 0).toUpper();
}

}  // namespace

ClusterReplyWatch::ClusterReplyWatch(ClusterFeed& feed, Callback callback)
    : feed_(feed), callback_(std::move(callback)) {
    timer_.setSingleShot(true);
    timer_.setInterval(kWaitMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Finish(Outcome::NoAnswer, {}); });
    feed_.AddObserver(this);
}

ClusterReplyWatch::~ClusterReplyWatch() { feed_.RemoveObserver(this); }

void ClusterReplyWatch::Expect(const QString& ownCall, const QString& dxCall) {
    ownCall_ = ownCall;
    dxCall_ = dxCall;
    partial_.clear();
    waiting_ = true;
    timer_.start();
}

QString ClusterReplyWatch::SenderOf(const QString& line) {
    // "DX de CALL:", "WWV de CALL", "To ALL de CALL:", "Q1ABC de CALL: talk".
    static const QRegularExpression kFrom(
        QStringLiteral("^(?:DX|WWV|WCY|To \\S+|\\S+) de ([^\\s:]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch from = kFrom.match(line);
    return from.hasMatch() ? BaseCall(from.captured(1)) : QString();
}

bool ClusterReplyWatch::IsOtherStationsTraffic(const QString& line, const QString& ownCall,
                                               const QString& dxCall) {
    // The node's prompt: "Q1ABC de NODE 12-Mar-2024 1234Z dxspider >".
    if (line.endsWith(QLatin1Char('>'))) return true;
    const QString sender = SenderOf(line);
    if (sender.isEmpty()) return false;
    if (!ownCall.trimmed().isEmpty()) return sender != BaseCall(ownCall);
    // Without the user's own call, a spot of the call just spotted is taken as its answer.
    return dxCall.isEmpty() || !line.contains(dxCall, Qt::CaseInsensitive);
}

bool ClusterReplyWatch::IsRefusal(const QString& line) {
    static const QRegularExpression kRefusal(
        QStringLiteral("\\b(sorry|invalid|duplicate|not allowed|not permitted|refused|"
                       "error|usage|unknown command|not recogni[sz]ed|failed|too long|"
                       "not found)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return kRefusal.match(line).hasMatch();
}

void ClusterReplyWatch::TerminalText(std::string_view text) {
    if (!waiting_ || !receiving_) return;
    partial_.append(text);
    std::size_t end;
    while (waiting_ && (end = partial_.find('\n')) != std::string::npos) {
        const QString line =
            platform::FromLatin1(std::string_view(partial_).substr(0, end)).trimmed();
        partial_.erase(0, end + 1);
        if (line.isEmpty()) continue;
        // Text of a connection that has ended is no answer of the node's.
        if (!feed_.Session().IsConnected()) return Finish(Outcome::ConnectionLost, {});
        if (IsOtherStationsTraffic(line, ownCall_, dxCall_)) continue;
        // The user's own spot or announcement coming back is the node taking it.
        const bool echoed = !SenderOf(line).isEmpty();
        Finish(!echoed && IsRefusal(line) ? Outcome::Refused : Outcome::Accepted, line);
    }
}

void ClusterReplyWatch::StateChanged() {
    if (waiting_ && !feed_.Session().IsConnected()) Finish(Outcome::ConnectionLost, {});
}

void ClusterReplyWatch::Finish(Outcome outcome, const QString& line) {
    waiting_ = false;
    timer_.stop();
    partial_.clear();
    if (callback_) callback_(outcome, line);
}
