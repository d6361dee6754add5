// "Database Search": looks a callsign or a text up in the DX Summit spot database. The
// search goes through the Summit page, whose table then shows what was found; the dialog
// stays open for further searches.
#pragma once

#include <QDialog>
#include <QTimer>

#include "FormExchange.h"
#include "platform/Messages.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class CDbSearchDialog : public QDialog, public platform::MessageTarget {
    Q_OBJECT
public:
    enum : int { kHandOverTimer = 1 };
    static constexpr int kHandOverMs = 1000;
    static constexpr int kOldestYear = 1997;
    static constexpr int kLongestText = 63;

    // `summitPage` takes the search (data-copy tags 3 and 1).
    CDbSearchDialog(platform::WindowHandle summitPage, QWidget* parent = nullptr);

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

    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    void Load();
    void Store();
    void HandOver();
    void SendToSummit(unsigned tag, const QString& text);

    platform::WindowHandle summitPage_;
    HiddenFields fields_;
    QTimer handOver_;
    QLineEdit* text_ = nullptr;
    QComboBox* object_ = nullptr;
    QComboBox* year_ = nullptr;
    QComboBox* band_ = nullptr;
    QComboBox* mode_ = nullptr;
    QComboBox* count_ = nullptr;
    QPushButton* search_ = nullptr;
};
