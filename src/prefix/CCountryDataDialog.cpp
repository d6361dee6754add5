/*
 * Lets the user replace the country data from a chosen file or a download, and shows the data
 * version in use and the outcome of each attempt. Both paths end in Install, which passes the
 * bytes, their source and a date to InstallCountryData, shows its message and refreshes the
 * version line. The download callback may arrive after the dialog is gone.
 */
#include "CCountryDataDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "CDxccDatabase.h"
#include "CountryDataUpdate.h"
#include "SharedDxccDatabase.h"
#include "dialogs/CWFileDialog.h"
#include "platform/RegularFile.h"

namespace {

// Empty until SetChooser fills it; while it holds a function, From File asks it for the path
// instead of showing a file dialog.
CCountryDataDialog::Chooser& TheChooser() {
    static CCountryDataDialog::Chooser chooser;
    return chooser;
}

}  // namespace

void CCountryDataDialog::SetChooser(Chooser chooser) { TheChooser() = std::move(chooser); }

CCountryDataDialog::CCountryDataDialog(Downloader downloader, QWidget* parent)
    : QDialog(parent), downloader_(std::move(downloader)) {
    setWindowTitle(QStringLiteral("Update Country Data"));
    auto* layout = new QVBoxLayout(this);
    version_ = new QLabel(this);
    version_->setAccessibleName(QStringLiteral("Country data in use"));
    layout->addWidget(version_);

    auto* urlRow = new QHBoxLayout;
    auto* urlLabel = new QLabel(QStringLiteral("Address:"), this);
    url_ = new QLineEdit(CountryDataUrl(), this);
    url_->setAccessibleName(QStringLiteral("Country data address"));
    urlLabel->setBuddy(url_);
    urlRow->addWidget(urlLabel);
    urlRow->addWidget(url_, 1);
    layout->addLayout(urlRow);

    auto* buttons = new QHBoxLayout;
    file_ = new QPushButton(QStringLiteral("From File..."), this);
    download_ = new QPushButton(QStringLiteral("Download"), this);
    // Without a downloader the button stays disabled for the dialog's life, and Download also
    // returns at once.
    download_->setEnabled(static_cast<bool>(downloader_));
    buttons->addWidget(file_);
    buttons->addWidget(download_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setAccessibleName(QStringLiteral("Country data status"));
    layout->addWidget(status_);

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(close);

    connect(file_, &QPushButton::clicked, this, [this] {
        QString path;
        if (TheChooser()) {
            path = TheChooser()(this);
        } else {
            dialogs::CWFileDialog chooser(this);
            chooser.SetFilter(QStringLiteral("Country files (*.dat *.csv)|*.dat"));
            if (chooser.DoModal() == QDialog::Accepted) path = chooser.GetPathName();
        }
        // An empty path, from a cancelled dialog or a chooser that gives none, leaves the status
        // untouched.
        if (!path.isEmpty()) InstallFile(path);
    });
    connect(download_, &QPushButton::clicked, this, &CCountryDataDialog::Download);
    ShowVersion();
}

void CCountryDataDialog::ShowVersion() {
    const auto database = SharedDxccDatabase();
    const QString version = database->SourceVersion();
    // An empty database wins over any version text; otherwise an empty SourceVersion gets its own
    // sentence instead of a bare label.
    version_->setText(database->IsEmpty() ? QStringLiteral("No country data is loaded.")
                      : version.isEmpty()
                          ? QStringLiteral("The country data in use names no version.")
                          : QStringLiteral("Country data in use: %1").arg(version));
}

void CCountryDataDialog::InstallFile(const QString& path) {
    // Capped at kDataFileCap; a missing or unopenable file comes back without any message to the
    // user, so the status line below describes it.
    platform::FileBytes file = platform::ReadSmallFile(path, platform::kDataFileCap);
    if (!file) {
        // A refused file (not regular, too large) was told by the reader already.
        status_->setText(file.status == platform::FileStatus::Missing
                             ? QStringLiteral("%1 was not found.").arg(path)
                             : QStringLiteral("%1 could not be read.").arg(path));
        return;
    }
    // A file install is dated by the file's last modification, a download by today's date.
    Install(file.bytes, path, QFileInfo(path).lastModified().date());
}

void CCountryDataDialog::Download() {
    if (!downloader_ || downloading_) return;
    const QString url = url_->text().trimmed();
    if (url.isEmpty()) {
        status_->setText(QStringLiteral("Enter the address of a cty.dat or cty.csv."));
        return;
    }
    // The address is stored before the download, so it is kept even when the download fails.
    StoreCountryDataUrl(url);
    downloading_ = true;
    download_->setEnabled(false);
    status_->setText(QStringLiteral("Downloading %1...").arg(url));
    QPointer<CCountryDataDialog> self(this);
    // url is captured by value, so the messages and the source name are the address as sent, even
    // if the field was edited meanwhile.
    downloader_(url, [self, url](const QByteArray& bytes, const QString& error) {
        if (!self) return;  // closed meanwhile: nothing installs behind the user's back
        self->downloading_ = false;
        self->download_->setEnabled(true);
        if (!error.isEmpty()) {
            self->status_->setText(QStringLiteral("%1 could not be downloaded: %2; the country "
                                                  "data stays as it was.")
                                       .arg(url, error));
            return;
        }
        self->Install(bytes, url, QDate::currentDate());
    });
}

void CCountryDataDialog::Install(const QByteArray& bytes, const QString& source,
                                 const QDate& date) {
    // The version line is redrawn after every attempt, successful or not, from the shared database
    // as it stands then.
    status_->setText(InstallCountryData(bytes, source, date).message);
    ShowVersion();
}
