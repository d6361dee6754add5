#include "CPageInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>
#include <cstring>

#include "CountryDataNews.h"
#include "DxccQuery.h"
#include "IotaLookup.h"
#include "SharedDxccDatabase.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"

using namespace platform;

namespace {

// Callsigns and references are compared case-sensitively in upper case, so the field
// upper-cases letters as they are typed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

CPageInfo::CPageInfo(QWidget* parent) : CPropertyPage(QStringLiteral("DXCC"), parent) {}

void CPageInfo::OnCreatePage() {
    CreateCommandBar(false);
    QMenu* m = PageMenu();
    AddCommand(m, ID_MENU_CLEAR, QStringLiteral("Clear"));
    AddCommand(m, ID_MENU_SEARCH, QStringLiteral("Search"));
    AddCommand(m, ID_MENU_UPDATE_DATA, QStringLiteral("Update Country Data..."));
    m->addSeparator();
    AddCommand(m, ID_APP_ABOUT, QStringLiteral("About..."));

    result_ = new QPlainTextEdit(this);
    result_->setReadOnly(true);
    result_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    result_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    result_->setAccessibleName(QStringLiteral("DXCC information"));

    query_ = new QLineEdit(this);
    query_->setValidator(new UpperCaseValidator(query_));
    query_->setAccessibleName(QStringLiteral("Callsign or IOTA reference"));
    connect(query_, &QLineEdit::returnPressed, this, &CPageInfo::Search);

    search_ = new QPushButton(QStringLiteral("Search"), this);
    search_->resize(search_->sizeHint());
    connect(search_, &QPushButton::clicked, this, &CPageInfo::Search);

    version_ = new QLabel(this);
    version_->setAccessibleName(QStringLiteral("Country data version"));
    version_->setAlignment(Qt::AlignCenter);

    setTabOrder(query_, search_);
    setTabOrder(search_, result_);
    for (QWidget* w : {static_cast<QWidget*>(result_), static_cast<QWidget*>(query_),
                       static_cast<QWidget*>(search_), static_cast<QWidget*>(version_)})
        w->show();

    database_ = SharedDxccDatabase();
    // Newer country data answers the next search at once.
    connect(&CountryDataNews::Instance(), &CountryDataNews::Replaced, this,
            [this](std::shared_ptr<const CDxccDatabase> database) {
                database_ = std::move(database);
                ShowVersion();
            });
    ShowVersion();
}

// Which country data the answers come from: its version, or the date of the file it was
// converted from.
void CPageInfo::ShowVersion() {
    if (!version_) return;
    const QString version = Database().SourceVersion();
    version_->setText(version.isEmpty() ? QString() : QStringLiteral("Data %1").arg(version));
    version_->setToolTip(QStringLiteral("Country data in use"));
}

const CDxccDatabase& CPageInfo::Database() const {
    static const CDxccDatabase empty;
    return database_ ? *database_ : empty;
}

void CPageInfo::OnCommand(int id) {
    switch (id) {
        case ID_MENU_CLEAR:
            SetResultText(QString());
            query_->clear();
            break;
        case ID_MENU_SEARCH:
            Search();
            break;
        case ID_MENU_UPDATE_DATA: {
            CCountryDataDialog dialog(downloader_, Routes() ? Routes()->Window() : this);
            RunModal(dialog);
            break;
        }
        default:
            CPropertyPage::OnCommand(id);
            break;
    }
}

void CPageInfo::Search() {
    if (!query_) return;
    SetResultText(QString());
    const DxccQueryResult result =
        RunDxccQuery(query_->text(), Database(), UrlFile(QStringLiteral("IOTA.dat")));
    SetResultText(result.text);
    if (result.iotaFileMissing)
        ShowMessageBox(Routes() ? Routes()->Window() : this, kIotaFileMissingText,
                       BoxIcon::Exclamation);
}

void CPageInfo::SetResultText(const QString& text) {
    resultText_ = text;
    // The text keeps its CR LF ends; the editor wants bare line feeds.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result_->setPlainText(shown);
}

void CPageInfo::OnSize(int cx, int cy) {
    if (search_) {
        if (!buttonMeasured_) {
            buttonMeasured_ = true;
            buttonWidth_ = search_->width();
            buttonHeight_ = search_->height();
        }
        const int w = buttonWidth_, h = buttonHeight_;
        if (w != 0 && h != 0) {
            result_->setGeometry(5, 5, cx - 10, cy - h - 15);
            query_->setGeometry(5, cy - h - 5, cx / 3, h);
            search_->setGeometry(cx - w - 5, cy - h - 5, w, h);
            // The data's version in the room between the query and the button.
            version_->setGeometry(cx / 3 + 10, cy - h - 5, std::max(cx - w - cx / 3 - 20, 0), h);
        } else {
            result_->setGeometry(5, 5, cx - 10, cy - 33);
            query_->setGeometry(5, cy - 23, 100, 18);
            search_->setGeometry(cx - 65, cy - 23, 60, 18);
            version_->setGeometry(110, cy - 23, std::max(cx - 180, 0), 18);
        }
    }
}

void CPageInfo::LookUp(const QString& callsign) {
    if (callsign.isEmpty()) return;
    // The text ends at a NUL, as a C string handed over would.
    const QString text = callsign.left(callsign.indexOf(QChar(0)));
    // Senders bring the page up first; a request that comes earlier still gets its answer.
    EnsureCreated();
    // Typed text is upper-cased by the field; handed-over text is treated the same way.
    query_->setText(text.trimmed().toUpper());
    Search();
}
