/*
 * Builds the two-tab log book dialog, copies a LogBookSettings into its widgets (Show) and reads
 * them back into one (Settings). Settings starts from the copy the book held when the dialog
 * opened, so any other field of LogBookSettings keeps that value. The Logs tab lists the chosen
 * files and shows the worker's last report for the selected one. The Needs tab has one row of
 * alert boxes and a colour picker per need status. Nothing reaches the book until OK, which saves
 * the settings and then applies them even when saving failed.
 */
#include "CLogBookDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "LogBook.h"
#include "LogQso.h"
#include "dialogs/CColourPicker.h"
#include "dialogs/CWFileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace {

// A function-local static, so the chooser exists on first use whatever order other files' statics
// start in; it stays empty until SetChooser gives it a function.
CLogBookDialog::Chooser& TheChooser() {
    static CLogBookDialog::Chooser chooser;
    return chooser;
}

// An empty result means nothing was chosen: an injected chooser's answer is passed through as is,
// and the file dialog gives empty when it is not accepted.
QString Choose(QWidget* parent, const QString& filter) {
    if (TheChooser()) return TheChooser()(parent, filter);
    dialogs::CWFileDialog chooser(parent);
    chooser.SetFilter(filter);
    if (chooser.DoModal() != QDialog::Accepted) return QString();
    return chooser.GetPathName();
}

// Splits a date held as one decimal number: year is value / 10000, month is value / 100 % 100, and
// day is value % 100, with month and day padded to two digits.
QString DateText(int yyyymmdd) {
    return QStringLiteral("%1-%2-%3")
        .arg(yyyymmdd / 10000)
        .arg(yyyymmdd / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(yyyymmdd % 100, 2, 10, QLatin1Char('0'));
}

// Index i here, in confirmations_ and in the names of LogsTab go together: box i shows and sets
// bit kConfirmationBits[i].
constexpr std::uint8_t kConfirmationBits[3] = {kPaperQsl, kLotwQsl, kEqsl};

}  // namespace

void CLogBookDialog::SetChooser(Chooser chooser) { TheChooser() = std::move(chooser); }

// original_ is copied once here and Settings() builds on it, so a change to the book's settings
// while the dialog is open is not picked up.
CLogBookDialog::CLogBookDialog(LogBook& book, QWidget* parent)
    : QDialog(parent), book_(book), original_(book.Settings()) {
    setWindowTitle(QStringLiteral("Log Book"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(LogsTab(), QStringLiteral("Logs"));
    tabs->addTab(NeedsTab(), QStringLiteral("Needs"));
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLogBookDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLogBookDialog::reject);
    layout->addWidget(buttons);
    // Show dereferences the widgets both tab builders made, so it can only run after them.
    Show(original_);
    // What the worker reads meanwhile shows as it comes.
    connect(&book_, &LogBook::StatusChanged, this, [this] {
        // With this as the context object, the connection ends when the dialog is destroyed, so a
        // later StatusChanged never reaches its widgets.
        ShowStatus();
        ShowDetails();
    });
}

QWidget* CLogBookDialog::LogsTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("ADIF logs:"), page);
    files_ = new QListWidget(page);
    files_->setAccessibleName(QStringLiteral("Logs"));
    label->setBuddy(files_);
    layout->addWidget(label);
    layout->addWidget(files_, 1);
    auto* row = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("Add..."), page);
    forget_ = new QPushButton(QStringLiteral("Forget"), page);
    row->addWidget(add_);
    row->addWidget(forget_);
    row->addStretch(1);
    layout->addLayout(row);
    details_ = new QLabel(page);
    details_->setWordWrap(true);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->setAccessibleName(QStringLiteral("Chosen log"));
    layout->addWidget(details_);
    status_ = new QLabel(page);
    status_->setWordWrap(true);
    status_->setAccessibleName(QStringLiteral("Log book status"));
    layout->addWidget(status_);
    connect(add_, &QPushButton::clicked, this, [this] {
        const QString path = Choose(this, QStringLiteral("ADIF logs (*.adi)|*.adi"));
        // AddFile trims the path, ignores an empty one and only selects a path already listed.
        if (!path.isEmpty()) AddFile(path);
    });
    connect(forget_, &QPushButton::clicked, this, &CLogBookDialog::ForgetSelected);
    // Selecting another log refreshes the details below and whether Forget is enabled.
    connect(files_, &QListWidget::currentRowChanged, this, &CLogBookDialog::ShowDetails);

    auto* counted = new QGroupBox(QStringLiteral(" Confirmations that count "), page);
    auto* countedRow = new QHBoxLayout(counted);
    const char* const names[3] = {"Paper QSL", "LoTW", "eQSL"};
    for (int i = 0; i < 3; ++i) {
        confirmations_[static_cast<std::size_t>(i)] =
            new QCheckBox(QString::fromLatin1(names[i]), counted);
        countedRow->addWidget(confirmations_[static_cast<std::size_t>(i)]);
    }
    layout->addWidget(counted);

    auto* lotwRow = new QHBoxLayout;
    auto* lotwLabel = new QLabel(QStringLiteral("LoTW users:"), page);
    lotw_ = new QLineEdit(page);
    // The greyed placeholder shows the file LotwList::ShippedFile names while the field is empty;
    // Settings() stores the text trimmed, so spaces alone count as empty.
    lotw_->setPlaceholderText(LotwList::ShippedFile());
    lotw_->setAccessibleName(QStringLiteral("LoTW users list file"));
    lotwLabel->setBuddy(lotw_);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), page);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = Choose(this, QStringLiteral("Lists of calls (*.txt *.csv)|*.txt"));
        if (!path.isEmpty()) lotw_->setText(path);
    });
    lotwRow->addWidget(lotwLabel);
    lotwRow->addWidget(lotw_, 1);
    lotwRow->addWidget(browse);
    layout->addLayout(lotwRow);
    lotwStatus_ = new QLabel(page);
    lotwStatus_->setWordWrap(true);
    lotwStatus_->setAccessibleName(QStringLiteral("LoTW list status"));
    layout->addWidget(lotwStatus_);
    return page;
}

QWidget* CLogBookDialog::NeedsTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    const char* const heads[] = {"Sound", "Voice", "Notify", "Color"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(heads[c]), page), 0, c + 1, Qt::AlignCenter);
    // Grid row i + 1 and rows_[i] belong to NeedStatusAt(i); row 0 holds the headings and column 0
    // the status names.
    for (int i = 0; i < kNeedStatusCount; ++i) {
        const QString name = QString::fromLatin1(NeedStatusText(NeedStatusAt(i)));
        StatusRow& row = rows_[static_cast<std::size_t>(i)];
        grid->addWidget(new QLabel(name, page), i + 1, 0);
        // The boxes have no text of their own: their names say what they switch.
        auto box = [&](const char* what, int column) {
            auto* b = new QCheckBox(page);
            b->setAccessibleName(name + QStringLiteral(": ") + QLatin1String(what));
            grid->addWidget(b, i + 1, column, Qt::AlignCenter);
            return b;
        };
        row.sound = box("alert sound", 1);
        row.voice = box("voice", 2);
        row.notification = box("desktop notification", 3);
        row.colour = new dialogs::CColourPicker(page);
        row.colour->setAccessibleName(name + QStringLiteral(": row color"));
        grid->addWidget(row.colour, i + 1, 4);
    }
    auto* defaults = new QPushButton(QStringLiteral("Default"), page);
    // Resets only the Needs tab: alerts and colours come from a default-constructed
    // LogBookSettings, while logs, confirmations and the LoTW file keep what the widgets show now,
    // read back through Settings().
    connect(defaults, &QPushButton::clicked, this, [this] {
        LogBookSettings d;
        LogBookSettings shown = Settings();
        shown.alerts = d.alerts;
        shown.colours = d.colours;
        Show(shown);
    });
    grid->addWidget(defaults, kNeedStatusCount + 1, 0);
    grid->setRowStretch(kNeedStatusCount + 2, 1);
    return page;
}

// Replaces everything shown, the whole list included, and selects the first log so its details
// appear at once.
void CLogBookDialog::Show(const LogBookSettings& s) {
    files_->clear();
    files_->addItems(s.files);
    if (files_->count() > 0) files_->setCurrentRow(0);
    for (int i = 0; i < 3; ++i)
        confirmations_[static_cast<std::size_t>(i)]->setChecked(s.confirmations &
                                                                kConfirmationBits[i]);
    lotw_->setText(s.lotwFile);
    for (int i = 0; i < kNeedStatusCount; ++i) {
        const StatusRow& row = rows_[static_cast<std::size_t>(i)];
        const std::uint32_t alert = s.alerts[static_cast<std::size_t>(i)];
        row.sound->setChecked(alert & kNeedSound);
        row.voice->setChecked(alert & kNeedVoice);
        row.notification->setChecked(alert & kNeedNotification);
        row.colour->SetColour(s.colours[static_cast<std::size_t>(i)]);
    }
    ShowStatus();
    ShowDetails();
}

LogBookSettings CLogBookDialog::Settings() const {
    LogBookSettings s = original_;
    s.files.clear();
    // Files are kept in list order; AddFile never adds a duplicate, since it selects a path
    // already present instead.
    for (int i = 0; i < files_->count(); ++i) s.files << files_->item(i)->text();
    s.confirmations = 0;
    for (int i = 0; i < 3; ++i)
        if (confirmations_[static_cast<std::size_t>(i)]->isChecked())
            s.confirmations |= kConfirmationBits[i];
    s.lotwFile = lotw_->text().trimmed();
    for (int i = 0; i < kNeedStatusCount; ++i) {
        const StatusRow& row = rows_[static_cast<std::size_t>(i)];
        std::uint32_t alert = 0;
        if (row.sound->isChecked()) alert |= kNeedSound;
        if (row.voice->isChecked()) alert |= kNeedVoice;
        if (row.notification->isChecked()) alert |= kNeedNotification;
        s.alerts[static_cast<std::size_t>(i)] = alert;
        s.colours[static_cast<std::size_t>(i)] = row.colour->Colour();
    }
    return s;
}

// Paths are compared as exact, case-sensitive text after trimming, so the same file spelled with
// other case or separators is added again.
void CLogBookDialog::AddFile(const QString& path) {
    const QString file = path.trimmed();
    if (file.isEmpty()) return;
    for (int i = 0; i < files_->count(); ++i) {
        if (files_->item(i)->text() == file) {
            files_->setCurrentRow(i);
            return;
        }
    }
    files_->addItem(file);
    files_->setCurrentRow(files_->count() - 1);
}

void CLogBookDialog::ForgetSelected() {
    const int row = files_->currentRow();
    if (row < 0) return;
    // takeItem gives up ownership of the item, so it is deleted here; the book only drops the log
    // once OK applies the settings.
    delete files_->takeItem(row);
    ShowDetails();
}

// Looks the box up by bit value, not index; a value not in kConfirmationBits gives nullptr.
QCheckBox* CLogBookDialog::ConfirmationBox(int bit) const {
    for (int i = 0; i < 3; ++i)
        if (kConfirmationBits[i] == bit) return confirmations_[static_cast<std::size_t>(i)];
    return nullptr;
}

QCheckBox* CLogBookDialog::AlertBox(NeedStatus status, NeedAlert alert) const {
    // Status value 1 maps to rows_[0]; a value of 0 or past the last row gives nullptr.
    const int i = static_cast<int>(status) - 1;
    if (i < 0 || i >= kNeedStatusCount) return nullptr;
    const StatusRow& row = rows_[static_cast<std::size_t>(i)];
    // Any alert other than sound or voice gives the notification box.
    return alert == kNeedSound ? row.sound : alert == kNeedVoice ? row.voice : row.notification;
}

dialogs::CColourPicker* CLogBookDialog::ColourPicker(NeedStatus status) const {
    const int i = static_cast<int>(status) - 1;
    return i >= 0 && i < kNeedStatusCount ? rows_[static_cast<std::size_t>(i)].colour : nullptr;
}

void CLogBookDialog::ShowStatus() {
    status_->setText(book_.StatusText());
    lotwStatus_->setText(book_.LotwStatusText());
}

// What was read from the selected log, and why its reading stopped when it did.
void CLogBookDialog::ShowDetails() {
    forget_->setEnabled(files_->currentRow() >= 0);
    const QListWidgetItem* item = files_->currentItem();
    if (!item) {
        details_->clear();
        return;
    }
    // Matches the selected path against the worker's last reports by exact text; a log added in
    // this dialog has no report yet and gets the text below.
    for (const LogBookWorker::FileReport& f : book_.Files()) {
        if (f.path != item->text()) continue;
        // The English locale groups thousands with commas, so 12345 QSOs shows as "12,345 QSOs".
        const QLocale english(QLocale::English);
        QString text =
            QStringLiteral("%1 QSOs").arg(english.toString(static_cast<qulonglong>(f.qsos)));
        // The date range is added only when firstDate is positive.
        if (f.firstDate > 0)
            text += QStringLiteral(", %1 to %2").arg(DateText(f.firstDate), DateText(f.lastDate));
        // Problem, then note, each on a line of its own, and each left out when empty.
        for (const QString& more : {f.problem, f.note})
            if (!more.isEmpty()) text += QLatin1Char('\n') + more;
        details_->setText(text);
        return;
    }
    details_->setText(QStringLiteral("Read once you press OK."));
}

void CLogBookDialog::accept() {
    const LogBookSettings settings = Settings();
    // A failed save only warns: the settings are still applied and the dialog still closes.
    if (!settings.Save())
        platform::ShowMessageBox(this, QStringLiteral("The log book settings could not be stored."),
                                 platform::BoxIcon::Exclamation);
    book_.ApplySettings(settings);
    QDialog::accept();
}

bool RunLogBookDialog(QWidget* parent, LogBook& book) {
    // The dialog lives on the stack for the modal run only, and its connection to the book's
    // StatusChanged ends with it.
    CLogBookDialog dialog(book, parent);
    return platform::RunModal(dialog) == QDialog::Accepted;
}
