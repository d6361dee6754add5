// The DXCC page: looks a callsign or an IOTA reference up in the prefix database.
#pragma once

#include <memory>

#include "CCountryDataDialog.h"
#include "CDxccDatabase.h"
#include "platform/PropertyPage.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CPageInfo : public platform::CPropertyPage {
    Q_OBJECT
public:
    enum MenuCommand : int {
        ID_MENU_CLEAR = 32822,
        ID_MENU_SEARCH = 32823,
        ID_MENU_UPDATE_DATA = 32824
    };

    explicit CPageInfo(QWidget* parent = nullptr);

    // Runs the query in the input field and shows the answer.
    void Search();
    // Looks up a callsign handed over by another page (the page comes up first).
    void LookUp(const QString& callsign);

    // The result field's text as built, with CR LF line ends.
    const QString& ResultText() const { return resultText_; }
    QLineEdit* QueryField() const { return query_; }
    QPlainTextEdit* ResultField() const { return result_; }
    QPushButton* SearchButton() const { return search_; }
    // The prefix database the page answers from (empty until the page is created).
    const CDxccDatabase& Database() const;
    // What "Update Country Data..." downloads with (the main window's HTTP engine).
    void SetCountryDataDownloader(CCountryDataDialog::Downloader downloader) {
        downloader_ = std::move(downloader);
    }
    // "Country data VER20230502": what the page's answers come from.
    QLabel* VersionLine() const { return version_; }

protected:
    void OnCreatePage() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;

private:
    void SetResultText(const QString& text);
    void ShowVersion();

    // Shared with the Spots page, which looks up every spot in the same records.
    std::shared_ptr<const CDxccDatabase> database_;
    QLineEdit* query_ = nullptr;
    QPushButton* search_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
    QLabel* version_ = nullptr;
    CCountryDataDialog::Downloader downloader_;
    QString resultText_;
    bool buttonMeasured_ = false;
    int buttonWidth_ = 0;
    int buttonHeight_ = 0;
};
