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

#include "SpotInput.h"
#include "platform/Artwork.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Text.h"

using namespace platform;

namespace {

const QString kSendSpots = QStringLiteral("SendSpots");
const QString kSendTarget = QStringLiteral("SendTarget");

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
    edit->setMaxLength(maxLength);
    edit->setAccessibleName(name);
    return edit;
}

// An announcement typed as a cluster command of its own goes as it is; plain text is
// announced to the whole cluster.
QString AnnounceCommand(const QString& text) {
    const QString word = text.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('/'), 0, 0);
    if (word.compare(QLatin1String("announce"), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String("ann"), Qt::CaseInsensitive) == 0)
        return text;
    return QStringLiteral("announce full ") + text;
}

}  // namespace

CPageSend::CPageSend(QWidget* parent) : CPropertyPage(QStringLiteral(" Send "), parent) {
    // The choices are read now, not when the page is first shown: the program may end
    // before that, and then they are stored back as they were (a fresh install: a spot, to
    // the cluster).
    if (auto key = RegistryKey::Open(kClusterKey)) {
        if (auto spots = key->ReadDword(kSendSpots)) spotSelected_ = *spots != 0;
        if (auto target = key->ReadDword(kSendTarget)) summitTarget_ = *target != 0;
    }
    handOver_.setSingleShot(true);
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
        if (upper == text) return;
        const int cursor = callsign_->cursorPosition();
        callsign_->setText(upper);
        callsign_->setCursorPosition(cursor);
    });
    frequency_ = Field(spotGroup_, IDC_FREQUENCY, spot_input::kLongestFrequency, "Frequency");
    comment_ = Field(spotGroup_, IDC_COMMENT, spot_input::kLongestComment, "Comment");
    callsignNote_ = Note(spotGroup_);
    frequencyNote_ = Note(spotGroup_);
    auto* spotGrid = new QGridLayout(spotGroup_);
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

    announcementGroup_ = new QGroupBox(this);
    announcement_ = new QPlainTextEdit(announcementGroup_);
    announcement_->setObjectName(QString::number(IDC_ANNOUNCEMENT));
    announcement_->setAccessibleName(QStringLiteral("Announcement"));
    announcement_->setTabChangesFocus(true);
    announcement_->setMaximumHeight(announcement_->fontMetrics().lineSpacing() * 4 + 12);
    announcementNote_ = Note(announcementGroup_);
    auto* announcementBox = new QVBoxLayout(announcementGroup_);
    announcementBox->setContentsMargins(20, 6, 20, 6);
    announcementBox->addWidget(announcement_);
    announcementBox->addWidget(announcementNote_);

    clear_ = new QPushButton(QStringLiteral("Clear"), this);
    clear_->setObjectName(QString::number(IDC_CLEAR));
    target_ = new QPushButton(this);
    target_->setObjectName(QString::number(IDC_TARGET));
    target_->setCheckable(true);
    send_ = new QPushButton(QStringLiteral("Send"), this);
    send_->setObjectName(QString::number(IDC_SEND));
    connect(clear_, &QPushButton::clicked, this, &CPageSend::Clear);
    connect(send_, &QPushButton::clicked, this, &CPageSend::Send);
    connect(target_, &QPushButton::clicked, this,
            [this](bool pressed) { SetSummitTarget(pressed); });
    connect(spotChoice_, &QRadioButton::toggled, this, [this](bool on) { spotSelected_ = on; });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_, 5);
    buttons->addStretch(1);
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

    SelectSpot(spotSelected_);
    UpdateTarget();
}

void CPageSend::SelectSpot(bool spot) {
    spotSelected_ = spot;
    if (spotChoice_) (spot ? spotChoice_ : announcementChoice_)->setChecked(true);
}

void CPageSend::SetSummitTarget(bool summit) {
    summitTarget_ = summit;
    UpdateTarget();
}

// The toggle's caption always names the target it stands at.
void CPageSend::UpdateTarget() {
    if (!target_) return;
    target_->setChecked(summitTarget_);
    target_->setText(summitTarget_ ? QStringLiteral("DX Summit") : QStringLiteral("DX Cluster"));
    target_->setIcon(summitTarget_ ? QIcon(ToolIcon(Glyph::SendSpot)) : QIcon(StatusIcon(139)));
}

void CPageSend::OnCommand(int id) {
    if (id == ID_SEND)
        Send();
    else if (id == ID_CLEAR)
        Clear();
    else
        CPropertyPage::OnCommand(id);
}

void CPageSend::Clear() {
    if (!callsign_) return;
    if (spotSelected_) {
        callsign_->clear();
        frequency_->clear();
        comment_->clear();
        ShowProblem(callsignNote_, {});
        ShowProblem(frequencyNote_, {});
        callsign_->setFocus();
    } else {
        announcement_->clear();
        ShowProblem(announcementNote_, {});
        announcement_->setFocus();
    }
}

void CPageSend::ShowProblem(QLabel* note, const QString& text) {
    note->setText(text);
    note->setVisible(!text.isEmpty());
    if (QWidget* field = note == callsignNote_    ? static_cast<QWidget*>(callsign_)
                         : note == frequencyNote_ ? static_cast<QWidget*>(frequency_)
                                                  : static_cast<QWidget*>(announcement_))
        field->setAccessibleDescription(text);
}

QString CPageSend::CallsignProblem() const {
    return callsignNote_ ? callsignNote_->text() : QString();
}
QString CPageSend::FrequencyProblem() const {
    return frequencyNote_ ? frequencyNote_->text() : QString();
}
QString CPageSend::AnnouncementProblem() const {
    return announcementNote_ ? announcementNote_->text() : QString();
}

bool CPageSend::ReadFields(Typed& typed, bool forHandOver) {
    EnsureCreated();
    auto refuse = [this](const QString& message, QWidget* field) {
        if (!message.isEmpty()) ShowMessageBox(BoxParent(), message, BoxIcon::Exclamation);
        field->setFocus();
        return false;
    };
    if (spotSelected_) {
        typed.callsign = spot_input::CleanLine(callsign_->text()).toUpper();
        typed.frequency = spot_input::CleanLine(frequency_->text());
        typed.comment = spot_input::CleanLine(comment_->text());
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
        return true;
    }
    typed.announcement = spot_input::CleanLine(announcement_->toPlainText());
    ShowProblem(announcementNote_,
                typed.announcement.isEmpty() ? QStringLiteral("Enter the text to send")
                : typed.announcement.size() > spot_input::kLongestText
                    ? QStringLiteral("At most %1 characters").arg(spot_input::kLongestText)
                    : QString());
    if (typed.announcement.isEmpty())
        return refuse(QStringLiteral("Please enter some text to send."), announcement_);
    if (!AnnouncementProblem().isEmpty()) return refuse({}, announcement_);
    return true;
}

void CPageSend::Send() {
    Typed t;
    if (!ReadFields(t, false) || !Routes()) return;
    if (!summitTarget_) {
        QString command = spotSelected_
                              ? QStringLiteral("DX ") + t.frequency + QLatin1Char(' ') + t.callsign
                              : AnnounceCommand(t.announcement);
        if (spotSelected_ && !t.comment.isEmpty()) command += QLatin1Char(' ') + t.comment;
        // The cluster takes single-byte text.
        Routes()->SendClusterCommand(
            QString::fromLatin1(ToLatin1(command).left(spot_input::kLongestText)));
        return;
    }
    const QString note =
        (spotSelected_ ? QStringLiteral("Posting DX Spot...\r\nCallsign: ") + t.callsign +
                             QStringLiteral("\r\nFrequency: ") + t.frequency +
                             QStringLiteral("\r\nComment: ") + t.comment
                       : QStringLiteral("Posting announcement...\r\nComment: ") + t.announcement)
            .left(spot_input::kLongestText);
    Routes()->FetchSummitSpotForm(note);
}

void CPageSend::FormFetched(const QString& url) {
    form_exchange::ReadHiddenFields(url, fields_);
    if (fields_.Complete())
        handOver_.start();
    else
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
    if (!ReadFields(t, true) || !Routes()) return;
    const QString body =
        spotSelected_ ? form_exchange::SpotFormBody(fields_, t.callsign, t.frequency, t.comment)
                      : form_exchange::AnnouncementFormBody(fields_, t.announcement);
    if (body.size() > form_exchange::kMaxBodyBytes) {
        ShowMessageBox(BoxParent(), QStringLiteral("The text is too long to post."),
                       BoxIcon::Exclamation);
        return;
    }
    Routes()->PostSummitSpotForm(body);
}

QWidget* CPageSend::BoxParent() {
    QWidget* window = Routes() ? Routes()->Window() : nullptr;
    return window ? window : this;
}

std::uint32_t CPageSend::Choices() const {
    return (spotSelected_ ? kSpotBit : 0u) + (summitTarget_ ? kSummitBits : 0u);
}

void CPageSend::StoreChoices() const {
    const std::uint32_t choices = Choices();
    if (auto key = RegistryKey::Create(kClusterKey)) {
        key->WriteDword(kSendSpots, choices & kSpotBit);
        key->WriteDword(kSendTarget, choices & kSummitBits);
    }
}
