// The Send page: a DX spot or an announcement, sent to the cluster (through the Cluster
// page) or to DX Summit (through the Summit page's form exchange).
//
// The page says what became of every send and keeps saying it until the next send or edit:
// what went where and when, the node's answer, or why nothing went. The fields are emptied
// only once the text is known to have gone (the node did not refuse it, DX Summit took it);
// otherwise they stay for another try.
#pragma once

#include <QDateTime>
#include <QTimer>
#include <functional>
#include <vector>

#include "FormExchange.h"
#include "SendChoices.h"
#include "platform/PageRoutes.h"
#include "platform/PropertyPage.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class StatusLine;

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
    static constexpr std::uint32_t kSpotBit = SendChoices::kSpotBit;
    static constexpr std::uint32_t kSummitBits = SendChoices::kSummitBits;
    // The same spot sent again within this time is asked about first.
    static constexpr qint64 kRepeatWindowSeconds = 5 * 60;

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
    // The post handed to the Summit page has ended.
    void SummitPostEnded(bool posted, const QString& text);
    // The node's answer to the line that went to the cluster.
    void ClusterReplied(platform::ClusterReply reply, const QString& line);
    // The choices as bits (kSpotBit, kSummitBits), and storing them when the program ends.
    std::uint32_t Choices() const;
    void StoreChoices() const;
    // The clock of the repeated-spot question; tests move it.
    void SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    QRadioButton* SpotChoice() const { return spotChoice_; }
    QRadioButton* AnnouncementChoice() const { return announcementChoice_; }
    QLineEdit* Callsign() const { return callsign_; }
    QLineEdit* Frequency() const { return frequency_; }
    QLineEdit* Comment() const { return comment_; }
    QPlainTextEdit* Announcement() const { return announcement_; }
    // The target ("Post to"): "DX Cluster" or "DX Summit".
    QComboBox* Target() const { return target_; }
    // What became of the last send, and the node's answer to it.
    StatusLine* Outcome() const { return outcome_; }
    StatusLine* NodeReply() const { return reply_; }
    QString OutcomeText() const;
    QString NodeReplyText() const;
    // The notes beside the fields that say what is wrong with them (empty when nothing is).
    QString CallsignProblem() const;
    QString FrequencyProblem() const;
    QString CommentProblem() const;
    QString AnnouncementProblem() const;

protected:
    void OnCreatePage() override;
    void OnCommand(int id) override;

private:
    struct Typed {
        QString callsign, frequency, comment, announcement;
        bool operator==(const Typed&) const = default;
    };
    // A spot that went, for the question before the same one goes again.
    struct SentSpot {
        bool summit = false;
        QString callsign;
        double kHz = 0;
        QDateTime when;
        QString where;
    };

    // The fields as they stand, cleaned, checked and with their notes shown; false (and the
    // messages given) when something is missing or wrong.
    bool ReadFields(Typed& typed, bool forHandOver);
    Typed FieldsNow() const;
    // The first note shown beside a field, for the outcome line.
    QString FirstProblem() const;
    // The notes that follow the typing: lengths and characters the target cannot take.
    void UpdateLimitNotes();
    QString CommentLimit(const QString& comment) const;
    QString AnnouncementLimit(const QString& text) const;
    void SendToCluster(const Typed& t);
    void PostToSummit(const Typed& t);
    // Asks before the same spot goes to the same target again soon; true: send it.
    bool ConfirmRepeat(const Typed& t, bool summit);
    void ForgetSpot(const QString& callsign, bool summit);
    void HandOver();
    // One post has ended: true when no later one is still under way (then its outcome is the
    // one to show).
    bool PostEnded();
    void UpdateTarget();
    void ShowProblem(QLabel* note, const QString& text);
    void ShowOutcome(const QString& text, const QString& reply = {});
    // A field changed: typed by the user (a new kind chosen, the outcome is over), or set
    // by the page itself.
    void FieldEdited(bool spot);
    // Empties the fields that went, unless the user has changed them since.
    void ClearSentFields();
    QWidget* BoxParent();
    QDateTime Now() const { return now_ ? now_() : QDateTime::currentDateTime(); }

    bool spotSelected_ = true;
    bool summitTarget_ = false;
    HiddenFields fields_;
    QTimer handOver_;
    std::function<QDateTime()> now_;
    int quiet_ = 0;  // the page sets the fields itself: no user edit

    // The send under way: its fields as they went, what it is called, where it went.
    bool awaitingReply_ = false;
    int postsUnderWay_ = 0;  // posts handed to the Summit page that have not ended
    bool sentSpot_ = true;
    Typed sent_;
    QString sentWhat_;
    QString sentTo_;
    QString sentLine_;  // "Sent to NODE at HH:MM: ..."
    std::vector<SentSpot> recent_;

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
    QLabel* commentNote_ = nullptr;
    QLabel* announcementNote_ = nullptr;
    QPushButton* clear_ = nullptr;
    QComboBox* target_ = nullptr;
    QPushButton* send_ = nullptr;
    StatusLine* outcome_ = nullptr;
    StatusLine* reply_ = nullptr;
};
