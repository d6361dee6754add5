#include "CTelnetColorsDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CColourPicker.h"
#include "ModalDriver.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace dialogs {

namespace {
constexpr int kTouchHeight = 36;
}  // namespace

CTelnetColorsDialog::CTelnetColorsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Colors"));
    auto* group = new QGroupBox(QStringLiteral(" Select Colors "), this);
    auto* form = new QFormLayout(group);
    for (int i = 0; i < kTerminalColourCount; ++i) {
        const QString label = QLatin1String(TerminalColourSettings()[i].label);
        pickers_[i] = new CColourPicker(group);
        // A screen reader names the button by what it colours, not by its colour.
        pickers_[i]->setAccessibleName(label.chopped(1));
        auto* caption = new QLabel(label, group);
        caption->setBuddy(pickers_[i]);
        form->addRow(caption, pickers_[i]);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* defaults = new QPushButton(QStringLiteral("Default"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {ok, cancel, defaults}) {
        button->setMinimumHeight(kTouchHeight);
        buttons->addWidget(button);
    }
    connect(ok, &QPushButton::clicked, this, &CTelnetColorsDialog::PressOk);
    connect(cancel, &QPushButton::clicked, this, &CTelnetColorsDialog::PressCancel);
    connect(defaults, &QPushButton::clicked, this, &CTelnetColorsDialog::PressDefault);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addLayout(buttons);

    ShowColours(LoadTerminalColours());
}

void CTelnetColorsDialog::SetModalHook(std::function<void(CTelnetColorsDialog&)> hook) {
    ModalDriver<CTelnetColorsDialog>::SetHook(std::move(hook));
}

int CTelnetColorsDialog::DoModal() { return ModalDriver<CTelnetColorsDialog>::Run(*this); }

TerminalColourValues CTelnetColorsDialog::Colours() const {
    TerminalColourValues colours{};
    for (int i = 0; i < kTerminalColourCount; ++i) colours[i] = pickers_[i]->Colour();
    return colours;
}

void CTelnetColorsDialog::ShowColours(const TerminalColourValues& colours) {
    for (int i = 0; i < kTerminalColourCount; ++i) pickers_[i]->SetColour(colours[i]);
}

void CTelnetColorsDialog::PressOk() {
    // Closing as if stored would lose the user's choice without a word: say so and stay.
    if (!StoreTerminalColours(Colours())) {
        platform::ShowMessageBox(this,
                                 QStringLiteral("The colors could not be stored in %1.")
                                     .arg(platform::SettingsFilePath()),
                                 platform::BoxIcon::Error);
        return;
    }
    accept();
}

void CTelnetColorsDialog::PressDefault() { ShowColours(DefaultTerminalColours()); }

}  // namespace dialogs
