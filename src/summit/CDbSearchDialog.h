// "Database Search": looks a callsign or a text up in the DX Summit spot database. The
// search goes through the Summit page, whose table then shows what was found; the dialog
// stays open for further searches.
#pragma once

#include <QDialog>
#include <QTimer>

#include "FormExchange.h"
#include "SummitSearchChoices.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class StatusLine;

// The Summit page's side of a search: it fetches the search form, and later posts it.
class SearchExchange {
public:
    virtual ~SearchExchange() = default;
    virtual void FetchSearchForm() = 0;
    virtual void PostSearchForm(const QString& body) = 0;
};

class CDbSearchDialog : public QDialog {
    Q_OBJECT
public:
    enum : int { kHandOverTimer = 1 };
    static constexpr int kHandOverMs = 1000;
    static constexpr int kOldestYear = 1997;
    static constexpr int kLongestText = SummitSearchChoices::kLongestText;
    static inline const QString kTitle = QStringLiteral("Database Search");

    CDbSearchDialog(SearchExchange& summit, QWidget* parent = nullptr);

    // The "Search" button.
    void Search();
    // Timer 1: builds the search and hands it over.
    void OnTimer(int id);

    QLineEdit* Text() const { return text_; }
    QComboBox* Object() const { return object_; }
    QComboBox* Year() const { return year_; }
    QComboBox* Band() const { return band_; }
    QComboBox* Mode() const { return mode_; }
    QComboBox* Count() const { return count_; }
    QPushButton* SearchButton() const { return search_; }
    const HiddenFields& Fields() const { return fields_; }
    const QTimer& HandOverTimer() const { return handOver_; }

    // The years offered: this year down to 1997.
    static QStringList Years(int currentYear);

    // The search form asked for is stored under `url`.
    void FormFetched(const QString& url);
    // How the search goes or ended ("Searching...", what was found, why it failed), shown
    // here: the Summit page's own status line is behind this dialog.
    void ShowOutcome(const QString& text);
    QString Outcome() const;

private:
    void Load();
    void Store();
    void HandOver();

    SearchExchange& summit_;
    HiddenFields fields_;
    QTimer handOver_;
    QLineEdit* text_ = nullptr;
    QComboBox* object_ = nullptr;
    QComboBox* year_ = nullptr;
    QComboBox* band_ = nullptr;
    QComboBox* mode_ = nullptr;
    QComboBox* count_ = nullptr;
    QPushButton* search_ = nullptr;
    StatusLine* outcome_ = nullptr;
};
