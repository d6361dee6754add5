// The "Update Country Data" dialog of the DXCC page: reads a newer cty.dat or cty.csv from a
// file, or downloads it from the address it shows (kept in the settings), and installs it when
// it is good. What happened shows in its status line; the dialog stays open for another try.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class CCountryDataDialog : public QDialog {
    Q_OBJECT
public:
    // Fetches `url` and calls `done` on the user-interface thread with its bytes, or with
    // `error` set. Null: no download (the button is off).
    using Done = std::function<void(const QByteArray& bytes, const QString& error)>;
    using Downloader = std::function<void(const QString& url, Done done)>;
    // Chooses the file for "From File..."; tests set their own. Empty: none chosen.
    using Chooser = std::function<QString(QWidget* parent)>;
    static void SetChooser(Chooser chooser);

    CCountryDataDialog(Downloader downloader, QWidget* parent = nullptr);

    void InstallFile(const QString& path);
    void Download();

    QLineEdit* UrlField() const { return url_; }
    QPushButton* FileButton() const { return file_; }
    QPushButton* DownloadButton() const { return download_; }
    QLabel* StatusLine() const { return status_; }
    QLabel* VersionLine() const { return version_; }

private:
    void Install(const QByteArray& bytes, const QString& source, const QDate& date);
    void ShowVersion();

    Downloader downloader_;
    QLabel* version_ = nullptr;
    QLineEdit* url_ = nullptr;
    QPushButton* file_ = nullptr;
    QPushButton* download_ = nullptr;
    QLabel* status_ = nullptr;
    bool downloading_ = false;
};
