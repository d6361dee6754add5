/*
 * Shows the names from the URL list file at `path` in a modal chooser, preselecting the entry that
 * matches the last saved choice; Connect looks up the chosen name's URL, saves the name as the new
 * last choice and closes with OK.
 */
#include "CSummitUrlDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "LabelledComboBox.h"
#include "SummitSettings.h"

CSummitUrlDialog::CSummitUrlDialog(QWidget* parent, const QString& path)
    : QDialog(parent), path_(path) {
    // Named, so that a screen reader can say what the window is for.
    setWindowTitle(QStringLiteral("Connect to DX Summit"));
    list_ = new LabelledComboBox(QStringLiteral("DX Summit page"), this);
    list_->setObjectName(QStringLiteral("1109"));
    connect_ = new QPushButton(QStringLiteral("Connect"), this);
    connect_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(connect_);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    QObject::connect(connect_, &QPushButton::clicked, this, &CSummitUrlDialog::Connect);
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    list_->addItems(SummitUrlList::Load(path_).ChooserNames());
    // With no names the combo box keeps index -1, so Connect later finds an empty name and no URL.
    if (list_->count() == 0) return;
    int selected = 0;
    const QString last = SummitSettings::Load().lastLink;
    if (!last.isEmpty()) {
        for (int i = 0; i < list_->count(); ++i) {
            // A case-insensitive prefix match lets a stored name that is shorter than the entry
            // still find it; the first match wins, and with none entry 0 stays selected.
            if (list_->itemText(i).startsWith(last, Qt::CaseInsensitive)) {
                selected = i;
                break;
            }
        }
    }
    list_->setCurrentIndex(selected);
}

void CSummitUrlDialog::Connect() {
    chosenUrl_.clear();
    chosenName_ = list_->currentIndex() >= 0 ? list_->currentText() : QString();
    // A name of at most one character leaves the URL empty and the saved choice unchanged, yet the
    // dialog still accepts.
    if (chosenName_.size() > 1) {
        // The whole name is matched, also past the length the setting keeps: a long name
        // still finds its own URL.
        chosenUrl_ = SummitUrlList::Load(path_).UrlOf(chosenName_);
        SummitSettings choice;
        choice.lastLink = chosenName_;
        choice.SaveLastLink();
    }
    accept();
}
