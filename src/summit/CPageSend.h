// The Send page: a DX spot or an announcement, sent to the cluster (through the Cluster
// page) or to DX Summit (through the Summit page's form exchange).
#pragma once

#include <QTimer>

#include "FormExchange.h"
#include "platform/PropertyPage.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class CPageSend : public platform::CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDC_SEND_SPOT = 1091,
        IDC_SEND_ANNOUNCEMENT = 1092,
        IDC_CALLSIGN = 1011,
        IDC_FREQUENCY = 1086,
        IDC_COMMENT = 1087,
        IDC_ANNOUNCEMENT = 1090,
        IDC_CLEAR = 1088,
        IDC_TARGET = 1118,
        IDC_SEND = 1003,
        ID_SEND = 32821,
        ID_CLEAR = 32822,
    };
    enum : int { kHandOverTimer = 1 };
    static constexpr int kHandOverMs = 1000;
    // The stored choices: the spot kind and the DX Summit target as bits.
    static constexpr std::uint32_t kSpotBit = 1;
    static constexpr std::uint32_t kSummitBits = 10;

    explicit CPageSend(QWidget* parent = nullptr);

    // Button 1003 / command 32821 and button 1088 / command 32822.
    void Send();
    void Clear();
    // Timer 1: builds the form body and hands it to the Summit page.
    void OnTimer(int id);

    bool SpotSelected() const { return spotSelected_; }
    bool SummitTarget() const { return summitTarget_; }
    void SelectSpot(bool spot);
    void SetSummitTarget(bool summit);
    const HiddenFields& Fields() const { return fields_; }
    const QTimer& HandOverTimer() const { return handOver_; }
    // The spot form the Summit page fetched is stored under `url`.
    void FormFetched(const QString& url);
    // The choices as bits (kSpotBit, kSummitBits), and storing them when the program ends.
    std::uint32_t Choices() const;
    void StoreChoices() const;

    QRadioButton* SpotChoice() const { return spotChoice_; }
    QRadioButton* AnnouncementChoice() const { return announcementChoice_; }
    QLineEdit* Callsign() const { return callsign_; }
    QLineEdit* Frequency() const { return frequency_; }
    QLineEdit* Comment() const { return comment_; }
    QPlainTextEdit* Announcement() const { return announcement_; }
    QPushButton* Target() const { return target_; }
    // The notes beside the fields that say what is wrong with them (empty when nothing is).
    QString CallsignProblem() const;
    QString FrequencyProblem() const;
    QString AnnouncementProblem() const;

protected:
    void OnCreatePage() override;
    void OnCommand(int id) override;

private:
    struct Typed {
        QString callsign, frequency, comment, announcement;
    };
    // The fields as they stand, cleaned, checked and with their notes shown; false (and the
    // messages given) when something is missing or wrong.
    bool ReadFields(Typed& typed, bool forHandOver);
    void HandOver();
    void UpdateTarget();
    void ShowProblem(QLabel* note, const QString& text);
    QWidget* BoxParent();

    bool spotSelected_ = true;
    bool summitTarget_ = false;
    HiddenFields fields_;
    QTimer handOver_;

    QRadioButton* spotChoice_ = nullptr;
    QRadioButton* announcementChoice_ = nullptr;
    QGroupBox* spotGroup_ = nullptr;
    QGroupBox* announcementGroup_ = nullptr;
    QLineEdit* callsign_ = nullptr;
    QLineEdit* frequency_ = nullptr;
    QLineEdit* comment_ = nullptr;
    QPlainTextEdit* announcement_ = nullptr;
    QLabel* callsignNote_ = nullptr;
    QLabel* frequencyNote_ = nullptr;
    QLabel* announcementNote_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* target_ = nullptr;
    QPushButton* send_ = nullptr;
};
