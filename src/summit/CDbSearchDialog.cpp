/*
 * Runs the database search dialog: six fields whose choices persist through SummitSearchChoices, a
 * Search button, and a status line that shows how each search goes. A search first stores the
 * choices and then needs the page's hidden form fields. When fields_ already holds a complete set,
 * it builds the post body at once; otherwise it asks the SearchExchange to fetch the form and
 * waits for FormFetched. FormFetched reads the fields from the fetched page and, only when they
 * are complete, starts the single-shot hand-over timer. Its timeout calls OnTimer and so HandOver,
 * which posts through the same exchange.
 */
#include "CDbSearchDialog.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "LabelledComboBox.h"
#include "StatusLine.h"
#include "SummitSearchChoices.h"
#include "platform/MessageBox.h"

using namespace platform;

namespace {

// Builds one labelled list whose object name is the numeric id, fills it and selects the first
// item, so a fresh dialog shows each list's first entry until Load picks a stored one.
QComboBox* List(QWidget* parent, const char* name, int id, bool editable,
                const QStringList& items) {
    auto* box = new LabelledComboBox(QString::fromLatin1(name), parent);
    box->setObjectName(QString::number(id));
    box->setEditable(editable);
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}

}  // namespace

// Lists years newest first down to kOldestYear: a currentYear three above kOldestYear gives four
// entries, and one below it gives an empty list.
QStringList CDbSearchDialog::Years(int currentYear) {
    QStringList years;
    for (int year = currentYear; year >= kOldestYear; --year) years << QString::number(year);
    return years;
}

CDbSearchDialog::CDbSearchDialog(SearchExchange& summit, QWidget* parent)
    : QDialog(parent), summit_(summit) {
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("1113"));
    object_ = List(this, "Object", 1114, false, {QStringLiteral("DX CALL"), QStringLiteral("ANY")});
    year_ = List(this, "Year", 1115, true, Years(QDate::currentDate().year()));
    band_ = List(this, "Band", 1116, true,
                 {"ALL", "HF", "VHF", "WARC", "137kHz", "160m", "80m", "40m", "30m", "20m", "17m",
                  "15m", "12m", "10m", "6m", "2m", "70cm", "23cm", "10GHz"});
    mode_ = List(this, "Mode", 1117, true, {"ALL", "CW", "PHONE", "DIGI"});
    count_ = List(this, "Count", 1118, false, {"25", "100", "1000"});
    auto* form = new QFormLayout;
    // The accessible name given to each field is its label minus the trailing colon, so "Search:"
    // becomes "Search".
    for (auto [label, field] : {std::pair{"Search:", static_cast<QWidget*>(text_)},
                                {"Object:", object_},
                                {"Year:", year_},
                                {"Band:", band_},
                                {"Mode:", mode_},
                                {"Count:", count_}}) {
        form->addRow(QString::fromLatin1(label), field);
        field->setAccessibleName(QString::fromLatin1(label).chopped(1));
    }
    search_ = new QPushButton(QStringLiteral("Search"), this);
    search_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(search_, &QPushButton::clicked, this, &CDbSearchDialog::Search);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(search_);
    buttons->addStretch();
    buttons->addWidget(cancel);
    outcome_ = new StatusLine(QStringLiteral("Search status"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(outcome_);
    layout->addLayout(buttons);

    // Single-shot, so one fetched form leads to one delayed hand-over; each FormFetched with
    // complete fields restarts it.
    handOver_.setSingleShot(true);
    handOver_.setInterval(kHandOverMs);
    connect(&handOver_, &QTimer::timeout, this, [this] { OnTimer(kHandOverTimer); });

    setWindowTitle(kTitle);
    // Load runs last, after every list is filled, because it selects by index and applies an index
    // only when the list already has that many entries.
    Load();
}

void CDbSearchDialog::Load() {
    const SummitSearchChoices stored = SummitSearchChoices::Load();
    text_->setText(stored.text);
    for (auto [list, box] : {std::pair{SummitSearchChoices::Object, object_},
                             {SummitSearchChoices::Year, year_},
                             {SummitSearchChoices::Band, band_},
                             {SummitSearchChoices::Mode, mode_},
                             {SummitSearchChoices::Count, count_}}) {
        // An index the list no longer has (the year list grows every year) is left alone.
        if (auto index = stored.indexes[list]; index && *index < std::uint32_t(box->count()))
            box->setCurrentIndex(static_cast<int>(*index));
    }
}

void CDbSearchDialog::Store() {
    SummitSearchChoices choices;
    choices.text = text_->text().trimmed();
    for (auto [list, box] : {std::pair{SummitSearchChoices::Object, object_},
                             {SummitSearchChoices::Year, year_},
                             {SummitSearchChoices::Band, band_},
                             {SummitSearchChoices::Mode, mode_},
                             {SummitSearchChoices::Count, count_}})
        choices.indexes[list] = static_cast<std::uint32_t>(std::max(box->currentIndex(), 0));
    choices.Save();
}

void CDbSearchDialog::Search() {
    // An empty or all-blank text stops the search before anything is stored or fetched, and focus
    // goes back to the text field.
    if (text_->text().trimmed().isEmpty()) {
        ShowMessageBox(this, QStringLiteral("Please enter a Callsign or Text to search."),
                       BoxIcon::Exclamation);
        text_->setFocus();
        return;
    }
    // Store runs before any fetch, so the choices are saved even when the search later fails.
    Store();
    // The form's state fields come with the form: fetched once, they serve every further
    // search made before the dialog closes.
    if (fields_.Complete())
        HandOver();
    else
        summit_.FetchSearchForm();
}

// Any id but kHandOverTimer is ignored. Stopping the timer first means a direct call while it is
// pending hands over once, not a second time on its timeout.
void CDbSearchDialog::OnTimer(int id) {
    if (id != kHandOverTimer) return;
    handOver_.stop();
    HandOver();
}

void CDbSearchDialog::HandOver() {
    form_exchange::SearchChoice choice;
    choice.text = text_->text().trimmed();
    // The text is checked again because the field stays editable during the wait for the form and
    // the timer; a search emptied meanwhile is stopped here rather than posted.
    if (choice.text.isEmpty()) {
        ShowMessageBox(this, QStringLiteral("Please enter a Callsign or Text to search."),
                       BoxIcon::Exclamation);
        text_->setFocus();
        return;
    }
    // The text of each list, typed or chosen, is sent trimmed rather than its index, so entries
    // typed into the editable lists go along too.
    choice.object = object_->currentText().trimmed();
    choice.year = year_->currentText().trimmed();
    choice.band = band_->currentText().trimmed();
    choice.mode = mode_->currentText().trimmed();
    choice.count = count_->currentText().trimmed();
    summit_.PostSearchForm(form_exchange::SearchFormBody(fields_, choice));
}

void CDbSearchDialog::ShowOutcome(const QString& text) { outcome_->Show(text); }

QString CDbSearchDialog::Outcome() const { return outcome_->text(); }

void CDbSearchDialog::FormFetched(const QString& url) {
    form_exchange::ReadHiddenFields(url, fields_);
    // With an incomplete set after a fetch, the page is reported as not valid in both the status
    // line and a message box; the next Search finds the set incomplete and fetches again.
    if (fields_.Complete())
        handOver_.start();
    else {
        ShowOutcome(QStringLiteral("Search failed: the search page is not valid"));
        ShowMessageBox(this, QStringLiteral("The search page is not valid."), BoxIcon::Information);
    }
}
