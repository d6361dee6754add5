/*
 * Shows a connection log with a proxy check box and Connect and Close buttons, and drives a
 * connection_ object that writes into that log. Connect reads the stored connection options and
 * probes probeUrl_; closing or destroying the dialog stops the connection.
 */
#include "CInternetDialog.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "SummitSettings.h"
#include "SummitUrlList.h"

namespace {

// The listing the Summit page would fetch first: where the program wants to go.
QString DefaultProbeUrl() {
    // Starts from the default spots, post and search URLs, passes all three to LoadSpecialUrls,
    // and keeps only the spots one.
    QString spots = DefaultSpotsUrl(), post = DefaultPostUrl(), search = DefaultSearchUrl();
    LoadSpecialUrls(spots, post, search);
    return spots;
}

}  // namespace

CInternetDialog::CInternetDialog(QWidget* parent, const QString& probeUrl)
    : QDialog(parent), probeUrl_(probeUrl.isEmpty() ? DefaultProbeUrl() : probeUrl) {
    setWindowTitle(QString());
    setAccessibleName(QStringLiteral("Connect to Internet"));
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("1102"));
    log_->setAccessibleName(QStringLiteral("Connection log"));
    log_->setReadOnly(true);
    useProxy_ = new QCheckBox(QStringLiteral("Use Proxy if available"), this);
    useProxy_->setObjectName(QStringLiteral("1104"));
    connect_ = new QPushButton(QStringLiteral("Connect"), this);
    connect_->setDefault(true);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    QObject::connect(connect_, &QPushButton::clicked, this, &CInternetDialog::Connect);
    QObject::connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connection_.SetLogField(log_);
    resize(264, 242);
}

CInternetDialog::~CInternetDialog() { connection_.Stop(); }

void CInternetDialog::Connect() {
    // The proxy is the one set in the connection options, when they name one.
    const SummitSettings settings = SummitSettings::Load();
    // The proxy address goes along only for access type 2; for other types an empty address is
    // passed, while the port is passed as stored.
    connection_.SetProxy(settings.accessType == 2 ? settings.proxyAddress : QString(),
                         settings.proxyPort);
    connection_.Connect(probeUrl_, useProxy_->isChecked());
}

void CInternetDialog::done(int result) {
    // Closing the dialog releases what it brought up.
    connection_.Stop();
    QDialog::done(result);
}

void CInternetDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Children are placed by hand from the new size: at the initial 264 by 242 the log is 254 by
    // 188, the check box sits at y 198, and both buttons sit at y 219, with Close at x 199.
    const int w = event->size().width(), h = event->size().height();
    log_->setGeometry(5, 5, std::max(w - 10, 0), std::max(h - 54, 0));
    useProxy_->setGeometry(5, h - 44, 150, 18);
    connect_->setGeometry(5, h - 23, 60, 18);
    close_->setGeometry(w - 65, h - 23, 60, 18);
}
