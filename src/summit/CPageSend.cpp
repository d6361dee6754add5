/*
 * Drives the send page, where the user writes either a DX spot or an announcement and sends it to
 * a cluster or posts it to the summit web form. Editing a box selects its kind and refreshes the
 * limit notes for the current target. Send validates through ReadFields, then either sends a
 * cluster command and waits for ClusterReplied, or checks the encoded size, has the form fetched,
 * and after FormFetched and a single-shot timer posts it in HandOver. ClusterReplied and
 * SummitPostEnded show the result, record spots for the repeat check, and clear the fields only
 * when they still hold what was sent.
 */
#include "CPageSend.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "CHttpEngine.h"
#include "LabelledComboBox.h"
#include "SpotInput.h"
#include "StatusLine.h"
#include "SummitSettings.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

using namespace platform;

namespace {

// The trailing space is part of the prefix, so "CQ" becomes "announce full CQ".
const QString kAnnounceFull = QStringLiteral("announce full ");

// Makes a hidden, wrapped, dark red label. ShowProblem shows it only while it has text.
QLabel* Note(QWidget* parent) {
    auto* note = new QLabel(parent);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, QColor(176, 0, 0));
    note->setPalette(palette);
    note->setWordWrap(true);
    note->hide();
    return note;
}

QLineEdit* Field(QWidget* parent, int id, int maxLength, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    // A length of 0 or less keeps the editor's own limit, which the comment field relies on.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    edit->setAccessibleName(name);
    return edit;
}

// An announcement typed as a cluster command of its own goes as it is; plain text is
// announced to the whole cluster.
QString AnnounceCommand(const QString& text) {
    // Only the first word is checked, cut at the first space and then at '/'. So "ann/full hi" and
    // "ANNOUNCE hi" go unchanged, while "hello" becomes "announce full hello".
    const QString word = text.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('/'), 0, 0);
    if (word.compare(QLatin1String("announce"), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String("ann"), Qt::CaseInsensitive) == 0)
        return text;
    return kAnnounceFull + text;
}

// The characters of a text that a cluster (single-byte text) cannot take, each once.
QString NotForCluster(const QString& text) {
    QString found;
    for (QChar c : text)
        if (c.unicode() > 0xFF && !found.contains(c)) found += c;
    return found;
}

QString ClusterCharsNote(const QString& chars) {
    QStringList each;
    // Each character becomes its own item, so the note reads as a comma-separated list.
    for (QChar c : chars) each << QString(c);
    return QStringLiteral("A cluster cannot take %1: it would arrive as \"?\"")
        .arg(each.join(QStringLiteral(", ")));
}

// Uses the 24-hour clock, for example 14:05.
QString HourMinute(const QDateTime& when) { return when.toString(QStringLiteral("HH:mm")); }

}  // namespace

CPageSend::CPageSend(QWidget* parent) : CPropertyPage(QStringLiteral(" Send "), parent) {
    // The choices are read now, not when the page is first shown: the program may end
    // before that, and then they are stored back as they were (a fresh install: a spot, to
    // the cluster).
    const SendChoices stored = SendChoices::Load();
    spotSelected_ = stored.spot;
    summitTarget_ = stored.summit;
    handOver_.setSingleShot(true);
    // Sets the delay between the form arriving and the hand-over. Each start fires the timer once.
    handOver_.setInterval(kHandOverMs);
    connect(&handOver_, &QTimer::timeout, this, [this] { OnTimer(kHandOverTimer); });
}

void CPageSend::OnCreatePage() {
    CreateCommandBar(false);
    QMenu* m = PageMenu();
    AddCommand(m, ID_CLEAR, QStringLiteral("Clear"));
    AddCommand(m, ID_SEND, QStringLiteral("Send"));
    m->addSeparator();
    AddCommand(m, ID_APP_ABOUT, QStringLiteral("About..."));

    spotChoice_ = new QRadioButton(QStringLiteral("Send DX Spot "), this);
    spotChoice_->setObjectName(QString::number(IDC_SEND_SPOT));
    announcementChoice_ = new QRadioButton(QStringLiteral("Send Announcement "), this);
    announcementChoice_->setObjectName(QString::number(IDC_SEND_ANNOUNCEMENT));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(spotChoice_);
    kinds->addButton(announcementChoice_);

    spotGroup_ = new QGroupBox(this);
    callsign_ = Field(spotGroup_, IDC_CALLSIGN, spot_input::kLongestCallsign, "Callsign");
    // Callsigns are written in capitals whatever is typed.
    connect(callsign_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        // Nothing is reset when the text is already in capitals. Otherwise setText moves the
        // cursor to the end, so the typed position is put back.
        if (upper == text) return;
        const int cursor = callsign_->cursorPosition();
        callsign_->setText(upper);
        callsign_->setCursorPosition(cursor);
    });
    frequency_ = Field(spotGroup_, IDC_FREQUENCY, spot_input::kLongestFrequency, "Frequency");
    // No length limit of its own: a long comment is said to be long, never cut unseen.
    comment_ = Field(spotGroup_, IDC_COMMENT, 0, "Comment");
    callsignNote_ = Note(spotGroup_);
    frequencyNote_ = Note(spotGroup_);
    commentNote_ = Note(spotGroup_);
    auto* spotGrid = new QGridLayout(spotGroup_);
    // Puts a label and its field in one row. Each note takes the row below, spanning both columns.
    auto label = [&](const char* text, QWidget* buddy, int row) {
        auto* l = new QLabel(QString::fromLatin1(text), spotGroup_);
        l->setBuddy(buddy);
        spotGrid->addWidget(l, row, 0);
        spotGrid->addWidget(buddy, row, 1);
    };
    label("Callsign:", callsign_, 0);
    spotGrid->addWidget(callsignNote_, 1, 0, 1, 2);
    label("Frequency:", frequency_, 2);
    spotGrid->addWidget(frequencyNote_, 3, 0, 1, 2);
    label("Comment:", comment_, 4);
    spotGrid->addWidget(commentNote_, 5, 0, 1, 2);

    announcementGroup_ = new QGroupBox(this);
    announcement_ = new QPlainTextEdit(announcementGroup_);
    announcement_->setObjectName(QString::number(IDC_ANNOUNCEMENT));
    announcement_->setAccessibleName(QStringLiteral("Announcement"));
    announcement_->setTabChangesFocus(true);
    // Keeps the announcement box to about four lines plus a margin.
    announcement_->setMaximumHeight(announcement_->fontMetrics().lineSpacing() * 4 + 12);
    announcementNote_ = Note(announcementGroup_);
    auto* announcementBox = new QVBoxLayout(announcementGroup_);
    announcementBox->setContentsMargins(20, 6, 20, 6);
    announcementBox->addWidget(announcement_);
    announcementBox->addWidget(announcementNote_);

    // Typing into a box chooses its kind: Send never sends the other kind's old text.
    for (QLineEdit* field : {callsign_, frequency_, comment_})
        connect(field, &QLineEdit::textChanged, this, [this] { FieldEdited(true); });
    connect(announcement_, &QPlainTextEdit::textChanged, this, [this] { FieldEdited(false); });
    // Return in the last field of a spot sends it.
    connect(comment_, &QLineEdit::returnPressed, this, &CPageSend::Send);

    clear_ = new QPushButton(QStringLiteral("Clear"), this);
    clear_->setObjectName(QString::number(IDC_CLEAR));
    // The target: one control known as "Post to" whose value is the target, as its shown
    // text always is.
    target_ = new LabelledComboBox(QStringLiteral("Post to"), this);
    target_->setObjectName(QString::number(IDC_TARGET));
    // Index 0 is the cluster and index 1 is the summit. SetSummitTarget and UpdateTarget rely on
    // this order.
    target_->addItems({QStringLiteral("DX Cluster"), QStringLiteral("DX Summit")});
    auto* targetLabel = new QLabel(QStringLiteral("Post to:"), this);
    targetLabel->setBuddy(target_);
    send_ = new QPushButton(QStringLiteral("Send"), this);
    send_->setObjectName(QString::number(IDC_SEND));
    connect(clear_, &QPushButton::clicked, this, &CPageSend::Clear);
    connect(send_, &QPushButton::clicked, this, &CPageSend::Send);
    connect(target_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetSummitTarget(index == 1); });
    // Only the spot button is tracked: when it is off, the announcement is chosen.
    connect(spotChoice_, &QRadioButton::toggled, this, [this](bool on) { spotSelected_ = on; });

    outcome_ = new StatusLine(QStringLiteral("Send status"), this);
    reply_ = new StatusLine(QStringLiteral("Node reply"), this);
    // Stays hidden until ShowOutcome is given a reply text.
    reply_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_, 5);
    buttons->addStretch(1);
    buttons->addWidget(targetLabel);
    buttons->addWidget(target_, 6);
    buttons->addStretch(1);
    buttons->addWidget(send_, 5);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->addWidget(spotChoice_);
    layout->addWidget(spotGroup_);
    layout->addWidget(announcementChoice_);
    layout->addWidget(announcementGroup_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(outcome_);
    layout->addWidget(reply_);

    // Applies the loaded choices to the new controls. Before the page exists, these calls only
    // store them.
    SelectSpot(spotSelected_);
    UpdateTarget();
}

void CPageSend::SelectSpot(bool spot) {
    spotSelected_ = spot;
    // The button group unchecks the other radio button.
    if (spotChoice_) (spot ? spotChoice_ : announcementChoice_)->setChecked(true);
}

void CPageSend::SetSummitTarget(bool summit) {
    summitTarget_ = summit;
    UpdateTarget();
}

void CPageSend::UpdateTarget() {
    if (!target_) return;
    // When the index really changes, the combo's signal runs SetSummitTarget again with the same
    // value. The repeated setCurrentIndex changes nothing, so it stops there.
    target_->setCurrentIndex(summitTarget_ ? 1 : 0);
    // What a target cannot take depends on the target.
    UpdateLimitNotes();
}

void CPageSend::OnCommand(int id) {
    if (id == ID_SEND)
        Send();
    else if (id == ID_CLEAR)
        Clear();
    else
        CPropertyPage::OnCommand(id);
}

void CPageSend::FieldEdited(bool spot) {
    // quiet_ is raised while ClearSentFields empties the fields, so clearing neither switches the
    // kind nor wipes the outcome. The null check covers edits made before OnCreatePage.
    if (quiet_ > 0 || !callsign_) return;
    // The kind is switched only while its boxes still hold text, so emptying the last spot field
    // keeps the current choice.
    const bool typed = spot ? !(callsign_->text().isEmpty() && frequency_->text().isEmpty() &&
                                comment_->text().isEmpty())
                            : !announcement_->toPlainText().isEmpty();
    if (typed) SelectSpot(spot);
    // The outcome shown was about the text before this edit.
    ShowOutcome({});
    UpdateLimitNotes();
}

void CPageSend::Clear() {
    if (!callsign_) return;
    // Only the chosen kind is cleared, and the other kind's text stays.
    if (spotSelected_) {
        callsign_->clear();
        frequency_->clear();
        comment_->clear();
        ShowProblem(callsignNote_, {});
        ShowProblem(frequencyNote_, {});
        ShowProblem(commentNote_, {});
        callsign_->setFocus();
    } else {
        announcement_->clear();
        ShowProblem(announcementNote_, {});
        announcement_->setFocus();
    }
}

void CPageSend::ClearSentFields() {
    // Clears only if the cleaned fields still equal what was sent. Text the user changed while
    // waiting is kept.
    if (!callsign_ || FieldsNow() != sent_) return;
    // Suppresses FieldEdited for the clears below. The notes are refreshed once afterwards.
    ++quiet_;
    if (sentSpot_) {
        callsign_->clear();
        frequency_->clear();
        comment_->clear();
    } else {
        announcement_->clear();
    }
    --quiet_;
    UpdateLimitNotes();
}

void CPageSend::ShowProblem(QLabel* note, const QString& text) {
    note->setText(text);
    note->setVisible(!text.isEmpty());
    // Notes are matched to their fields by pointer, and any other note falls to the announcement
    // box. The text also becomes the field's accessible description.
    QWidget* field = note == callsignNote_    ? static_cast<QWidget*>(callsign_)
                     : note == frequencyNote_ ? static_cast<QWidget*>(frequency_)
                     : note == commentNote_   ? static_cast<QWidget*>(comment_)
                                              : static_cast<QWidget*>(announcement_);
    field->setAccessibleDescription(text);
}

void CPageSend::ShowOutcome(const QString& text, const QString& reply) {
    if (!outcome_) return;
    outcome_->Show(text);
    reply_->Show(reply);
    // The reply line takes space only while it has text.
    reply_->setVisible(!reply.isEmpty());
}

QString CPageSend::OutcomeText() const { return outcome_ ? outcome_->text() : QString(); }
QString CPageSend::NodeReplyText() const { return reply_ ? reply_->text() : QString(); }

QString CPageSend::CallsignProblem() const {
    return callsignNote_ ? callsignNote_->text() : QString();
}
QString CPageSend::FrequencyProblem() const {
    return frequencyNote_ ? frequencyNote_->text() : QString();
}
QString CPageSend::CommentProblem() const {
    return commentNote_ ? commentNote_->text() : QString();
}
QString CPageSend::AnnouncementProblem() const {
    return announcementNote_ ? announcementNote_->text() : QString();
}

// Returns the first note of the chosen kind, in field order. The fallback covers a refusal that
// left no note, so a "Not sent: " line is never left bare.
QString CPageSend::FirstProblem() const {
    const QStringList problems =
        spotSelected_ ? QStringList{CallsignProblem(), FrequencyProblem(), CommentProblem()}
                      : QStringList{AnnouncementProblem()};
    for (const QString& problem : problems)
        if (!problem.isEmpty()) return problem;
    return QStringLiteral("a field is missing");
}

CPageSend::Typed CPageSend::FieldsNow() const {
    Typed t;
    if (!callsign_) return t;
    t.callsign = spot_input::CleanLine(callsign_->text()).toUpper();
    t.frequency = spot_input::CleanLine(frequency_->text());
    t.comment = spot_input::CleanLine(comment_->text());
    t.announcement = spot_input::CleanLine(announcement_->toPlainText());
    return t;
}

// ---- what a target takes ----

QString CPageSend::CommentLimit(const QString& comment) const {
    // Length is checked first: a comment 3 characters over kLongestComment reports 3 too many. The
    // single-byte check applies only when the target is the cluster.
    if (comment.size() > spot_input::kLongestComment)
        return QStringLiteral("%1 too many: a comment holds %2")
            .arg(spot_input::Characters(comment.size() - spot_input::kLongestComment))
            .arg(spot_input::kLongestComment);
    const QString chars = summitTarget_ ? QString() : NotForCluster(comment);
    return chars.isEmpty() ? QString() : ClusterCharsNote(chars);
}

QString CPageSend::AnnouncementLimit(const QString& text) const {
    // An empty announcement gets no limit note here. ReadFields reports an empty text itself.
    if (text.isEmpty()) return {};
    if (!summitTarget_) {
        const QString chars = NotForCluster(text);
        if (!chars.isEmpty()) return ClusterCharsNote(chars);
        // The command word counts: a cluster line holds 1023 characters in all.
        const qsizetype over = AnnounceCommand(text).size() - spot_input::kLongestText;
        if (over > 0)
            return QStringLiteral("%1 too many for a cluster line")
                .arg(spot_input::Characters(over));
        return {};
    }
    // For the summit, a plain character cap comes first, then the encoded size of the whole post.
    if (text.size() > spot_input::kLongestText)
        return QStringLiteral("At most %1 characters").arg(spot_input::kLongestText);
    // The whole post as it goes on the wire, encoded, with the callsign field in front.
    const QString body = form_exchange::SpotPostBody(
        SummitSettings::Load().callsign, form_exchange::AnnouncementFormBody(fields_, text));
    // over is how many encoded bytes the body exceeds the engine's form limit by.
    const qsizetype over = ToLatin1(body).size() - CHttpEngine::kMaxFormBytes;
    if (over > 0) return spot_input::TooLongToPost(over);
    return {};
}

void CPageSend::UpdateLimitNotes() {
    if (!callsign_) return;
    const Typed t = FieldsNow();
    ShowProblem(commentNote_, CommentLimit(t.comment));
    ShowProblem(announcementNote_, AnnouncementLimit(t.announcement));
}

bool CPageSend::ReadFields(Typed& typed, bool forHandOver) {
    EnsureCreated();
    // Shows a box only when there is a message. Focus moves to the field either way, and the
    // result is always false.
    auto refuse = [this](const QString& message, QWidget* field) {
        if (!message.isEmpty()) ShowMessageBox(BoxParent(), message, BoxIcon::Exclamation);
        field->setFocus();
        return false;
    };
    typed = FieldsNow();
    if (spotSelected_) {
        // Every spot note is refreshed before any refusal, so all the problems show at once even
        // though only the first one stops the send.
        ShowProblem(callsignNote_, typed.callsign.isEmpty()
                                       ? QStringLiteral("Enter the DX callsign")
                                   : spot_input::IsPlausibleCallsign(typed.callsign)
                                       ? QString()
                                       : QStringLiteral("This is not a callsign"));
        ShowProblem(frequencyNote_,
                    typed.frequency.isEmpty() ? QStringLiteral("Enter the frequency in kHz")
                    : spot_input::IsFrequencyKHz(typed.frequency)
                        ? QString()
                        : QStringLiteral("A frequency in kHz, from 100 to 250000000"));
        ShowProblem(commentNote_, CommentLimit(typed.comment));
        // Empty fields get a message box. Other problems only move the focus, because their notes
        // already say why.
        if (typed.callsign.isEmpty())
            return refuse(forHandOver ? QStringLiteral("Please enter Callsign to send this spot.")
                                      : QStringLiteral("Please enter Callsign."),
                          callsign_);
        if (typed.frequency.isEmpty())
            return refuse(forHandOver ? QStringLiteral("Please enter Frequency to send this spot.")
                                      : QStringLiteral("Please enter Frequency."),
                          frequency_);
        if (!CallsignProblem().isEmpty()) return refuse({}, callsign_);
        if (!FrequencyProblem().isEmpty()) return refuse({}, frequency_);
        if (!CommentProblem().isEmpty()) return refuse({}, comment_);
        return true;
    }
    ShowProblem(announcementNote_, typed.announcement.isEmpty()
                                       ? QStringLiteral("Enter the text to send")
                                       : AnnouncementLimit(typed.announcement));
    if (typed.announcement.isEmpty())
        return refuse(QStringLiteral("Please enter some text to send."), announcement_);
    if (!AnnouncementProblem().isEmpty()) return refuse({}, announcement_);
    return true;
}

// ---- sending ----

void CPageSend::Send() {
    Typed t;
    // On failure, the outcome names the first problem, for example "Not sent: Enter the DX
    // callsign".
    if (!ReadFields(t, false)) {
        ShowOutcome(
            (summitTarget_ ? QStringLiteral("Not posted: ") : QStringLiteral("Not sent: ")) +
            FirstProblem());
        return;
    }
    // Without routes, nothing is sent and no outcome is shown.
    if (!Routes()) return;
    if (summitTarget_)
        PostToSummit(t);
    else
        SendToCluster(t);
}

bool CPageSend::ConfirmRepeat(const Typed& t, bool summit) {
    // Announcements never ask, because only spots are recorded.
    if (!spotSelected_) return true;
    const QDateTime now = Now();
    const double kHz = t.frequency.toDouble();
    // A match needs the same target and callsign, frequencies less than 1 kHz apart, and a send
    // time within kRepeatWindowSeconds that is not in the future. So 14025.0 then 14025.9 matches,
    // while 14026.0 does not.
    for (const SentSpot& s : recent_) {
        if (s.summit != summit || s.callsign != t.callsign || std::abs(s.kHz - kHz) >= 1.0 ||
            s.when.secsTo(now) >= kRepeatWindowSeconds || s.when > now)
            continue;
        const QString question = QStringLiteral("%1 on %2 was %3 at %4. Send the same spot again?")
                                     .arg(t.callsign, t.frequency,
                                          summit ? QStringLiteral("posted to DX Summit")
                                                 : QStringLiteral("sent to ") + s.where,
                                          HourMinute(s.when));
        // Only the first match is asked about, and No cancels the send.
        return ShowMessageBox(BoxParent(), question, BoxIcon::Question, BoxButtons::YesNo) ==
               BoxAnswer::Yes;
    }
    return true;
}

void CPageSend::ForgetSpot(const QString& callsign, bool summit) {
    // Keeps at most one entry per callsign and target, so the window is measured from the latest
    // send.
    std::erase_if(recent_,
                  [&](const SentSpot& s) { return s.summit == summit && s.callsign == callsign; });
}

void CPageSend::SendToCluster(const Typed& t) {
    // For example, frequency 14025, callsign X1XX and comment "CQ" give "DX 14025 X1XX CQ".
    QString command = spotSelected_
                          ? QStringLiteral("DX ") + t.frequency + QLatin1Char(' ') + t.callsign
                          : AnnounceCommand(t.announcement);
    if (spotSelected_ && !t.comment.isEmpty()) command += QLatin1Char(' ') + t.comment;
    // The repeat question comes after the command is built and before anything goes out.
    if (!ConfirmRepeat(t, false)) return;
    // Checked above: the command is single-byte text and fits a cluster line whole.
    const ClusterSendOutcome sent = Routes()->SendClusterCommand(command);
    // The node name falls back to "the cluster" in every message below.
    const QString node = sent.node.isEmpty() ? QStringLiteral("the cluster") : sent.node;
    switch (sent.result) {
        case ClusterSendResult::NotConnected:
            ShowOutcome(QStringLiteral("Not sent: Orvale is not connected to a cluster"));
            return;
        case ClusterSendResult::Failed:
            ShowOutcome(QStringLiteral("Not sent: the connection to %1 failed").arg(node));
            return;
        case ClusterSendResult::Sent:
            break;
    }
    const QDateTime now = Now();
    // Keeps what went out, so the reply handling acts on it even if the choice or the fields
    // change meanwhile.
    sent_ = t;
    sentSpot_ = spotSelected_;
    sentTo_ = node;
    awaitingReply_ = true;
    if (spotSelected_) {
        ForgetSpot(t.callsign, false);
        // The spot is recorded as soon as the command goes out, before any reply. A refusal
        // removes it again.
        recent_.push_back({false, t.callsign, t.frequency.toDouble(), now, node});
    }
    sentLine_ = QStringLiteral("Sent to %1 at %2: %3").arg(node, HourMinute(now), command);
    ShowOutcome(sentLine_, QStringLiteral("Waiting for the answer of %1...").arg(node));
}

void CPageSend::ClusterReplied(ClusterReply reply, const QString& line) {
    // Replies that come when no send is waiting, and second replies, are ignored.
    if (!awaitingReply_) return;
    awaitingReply_ = false;
    const QString& sentText = sentLine_;
    switch (reply) {
        case ClusterReply::Accepted:
            ShowOutcome(sentText, sentTo_ + QStringLiteral(": ") + line);
            // Clears the fields only if they are unchanged since the send.
            ClearSentFields();
            break;
        case ClusterReply::NoAnswer:
            ShowOutcome(sentText, sentTo_ + QStringLiteral(" did not answer"));
            ClearSentFields();
            break;
        case ClusterReply::Refused:
            // Refused: the fields stay for another try, and the spot may go again at once.
            ShowOutcome(sentText, sentTo_ + QStringLiteral(" refused it: ") + line);
            if (sentSpot_) ForgetSpot(sent_.callsign, false);
            break;
        // Unlike a refusal, the spot stays recorded, so sending it again soon asks first.
        case ClusterReply::ConnectionLost:
            ShowOutcome(sentText, QStringLiteral("The connection to %1 ended before it answered; "
                                                 "the fields are kept")
                                      .arg(sentTo_));
            break;
    }
}

void CPageSend::PostToSummit(const Typed& t) {
    // Asked before anything is fetched: without the user's own callsign nothing can post.
    if (!Routes()->EnsureSummitCallsign()) {
        ShowOutcome(
            QStringLiteral("Not posted: DX Summit needs your own callsign to post "
                           "(Connection Options)"));
        return;
    }
    // The length is known before the form is: the whole body, encoded, with what is known
    // of the form's hidden fields (the form sends them again each time).
    const QString body = form_exchange::SpotPostBody(
        SummitSettings::Load().callsign,
        spotSelected_ ? form_exchange::SpotFormBody(fields_, t.callsign, t.frequency, t.comment)
                      : form_exchange::AnnouncementFormBody(fields_, t.announcement));
    const qsizetype over = ToLatin1(body).size() - CHttpEngine::kMaxFormBytes;
    // The note goes under the comment or the announcement, the only field whose length the user
    // can freely cut.
    if (over > 0) {
        const QString text = spot_input::TooLongToPost(over);
        ShowProblem(spotSelected_ ? commentNote_ : announcementNote_, text);
        ShowOutcome(QStringLiteral("Not posted: ") + text);
        return;
    }
    if (!ConfirmRepeat(t, true)) return;
    sent_ = t;
    sentSpot_ = spotSelected_;
    sentTo_ = QStringLiteral("DX Summit");
    sentWhat_ = spotSelected_ ? QStringLiteral("spot %1 on %2").arg(t.callsign, t.frequency)
                              : QStringLiteral("announcement");
    // Counts the posts in flight. PostEnded counts them down, so only the latest post's result is
    // shown.
    ++postsUnderWay_;
    ShowOutcome(QStringLiteral("Posting the %1 to DX Summit...").arg(sentWhat_));
    // The note is cut to kLongestText characters.
    const QString note =
        (spotSelected_ ? QStringLiteral("Posting DX Spot...\r\nCallsign: ") + t.callsign +
                             QStringLiteral("\r\nFrequency: ") + t.frequency +
                             QStringLiteral("\r\nComment: ") + t.comment
                       : QStringLiteral("Posting announcement...\r\nComment: ") + t.announcement)
            .left(spot_input::kLongestText);
    Routes()->FetchSummitSpotForm(note);
}

void CPageSend::FormFetched(const QString& url) {
    // fields_ is filled in place. An incomplete set ends this post and tells the user.
    form_exchange::ReadHiddenFields(url, fields_);
    if (fields_.Complete()) {
        // The hand-over waits for the timer instead of running now; OnTimer then calls HandOver.
        handOver_.start();
        return;
    }
    // PostEnded runs even when the outcome is not shown, so the count drops for this post either
    // way.
    if (PostEnded()) ShowOutcome(QStringLiteral("Not posted: the target page is not valid"));
    ShowMessageBox(BoxParent(), QStringLiteral("The target page is not valid."),
                   BoxIcon::Information);
}

void CPageSend::OnTimer(int id) {
    if (id != kHandOverTimer) return;
    handOver_.stop();
    HandOver();
}

void CPageSend::HandOver() {
    Typed t;
    // The fields are read again at hand-over time, so edits made while the form was loading are
    // what gets posted. A refusal here also ends the post in the count.
    if (!ReadFields(t, true) || !Routes()) {
        if (PostEnded()) ShowOutcome(QStringLiteral("Not posted: ") + FirstProblem());
        return;
    }
    const QString body =
        spotSelected_ ? form_exchange::SpotFormBody(fields_, t.callsign, t.frequency, t.comment)
                      : form_exchange::AnnouncementFormBody(fields_, t.announcement);
    // The whole post is checked again now that the form's own fields are known.
    const qsizetype over =
        ToLatin1(form_exchange::SpotPostBody(SummitSettings::Load().callsign, body)).size() -
        CHttpEngine::kMaxFormBytes;
    if (over > 0) {
        const QString text = spot_input::TooLongToPost(over);
        ShowProblem(spotSelected_ ? commentNote_ : announcementNote_, text);
        if (PostEnded()) ShowOutcome(QStringLiteral("Not posted: ") + text);
        return;
    }
    // sent_ is updated so ClearSentFields compares with what was actually posted, not with what
    // was typed at Send.
    sent_ = t;
    Routes()->PostSummitSpotForm(body);
}

// Counts one post down, never below zero. True means no other post is still under way: with two
// posts under way, the first end leaves 1 and gives false, the second leaves 0 and gives true.
bool CPageSend::PostEnded() {
    if (postsUnderWay_ > 0) --postsUnderWay_;
    return postsUnderWay_ == 0;
}

void CPageSend::SummitPostEnded(bool posted, const QString& text) {
    // A result with no post under way is dropped.
    if (postsUnderWay_ == 0) return;
    // An earlier post that a later one replaced says nothing over the later one.
    if (!PostEnded() && !posted) return;
    if (!posted) {
        // The fields stay for another try.
        ShowOutcome(text);
        return;
    }
    ShowOutcome(text + QStringLiteral(": ") + sentWhat_);
    if (sentSpot_) {
        ForgetSpot(sent_.callsign, true);
        // The spot is recorded with the time its success is reported, not the time Send was
        // pressed.
        recent_.push_back({true, sent_.callsign, sent_.frequency.toDouble(), Now(), sentTo_});
    }
    ClearSentFields();
}

QWidget* CPageSend::BoxParent() {
    // Message boxes go over the main window when the routes give one, otherwise over this page.
    QWidget* window = Routes() ? Routes()->Window() : nullptr;
    return window ? window : this;
}

std::uint32_t CPageSend::Choices() const {
    // The spot choice and the summit target as bits added together. Both set gives kSpotBit +
    // kSummitBits, and neither gives 0.
    return (spotSelected_ ? kSpotBit : 0u) + (summitTarget_ ? kSummitBits : 0u);
}

void CPageSend::StoreChoices() const {
    SendChoices choices;
    choices.spot = spotSelected_;
    choices.summit = summitTarget_;
    choices.Save();
}
