/*
 * Builds one colour picker per entry of TerminalColourSettings(), in that order, fills the pickers
 * from the stored colours, and writes them back only through PressOk. Default just refills the
 * pickers and Cancel rejects. DoModal goes through ModalDriver whether or not a test hook is set.
 */
#include "CTelnetColorsDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "CColourPicker.h"
#include "DialogPieces.h"
#include "ModalDriver.h"

namespace dialogs {

CTelnetColorsDialog::CTelnetColorsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Colors"));
    auto* group = new QGroupBox(QStringLiteral(" Select Colors "), this);
    auto* form = new QFormLayout(group);
    for (int i = 0; i < kTerminalColourCount; ++i)
        pickers_[i] = AddColourRow(form, group, QLatin1String(TerminalColourSettings()[i].label));

    const OkCancelDefault buttons = MakeOkCancelDefault(this);
    connect(buttons.ok, &QPushButton::clicked, this, &CTelnetColorsDialog::PressOk);
    connect(buttons.cancel, &QPushButton::clicked, this, &CTelnetColorsDialog::PressCancel);
    connect(buttons.defaults, &QPushButton::clicked, this, &CTelnetColorsDialog::PressDefault);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addLayout(buttons.layout);

    ShowColours(LoadTerminalColours());
}

void CTelnetColorsDialog::SetModalHook(std::function<void(CTelnetColorsDialog&)> hook) {
    ModalDriver<CTelnetColorsDialog>::SetHook(std::move(hook));
}

int CTelnetColorsDialog::DoModal() { return ModalDriver<CTelnetColorsDialog>::Run(*this); }

TerminalColourValues CTelnetColorsDialog::Colours() const {
    TerminalColourValues colours{};
    // Reads each picker's current value, so the result includes choices that have not been stored
    // yet.
    for (int i = 0; i < kTerminalColourCount; ++i) colours[i] = pickers_[i]->Colour();
    return colours;
}

void CTelnetColorsDialog::ShowColours(const TerminalColourValues& colours) {
    for (int i = 0; i < kTerminalColourCount; ++i) pickers_[i]->SetColour(colours[i]);
}

void CTelnetColorsDialog::PressOk() {
    // When storing fails, the dialog stays open with the chosen colours, so the user can try again
    // or cancel.
    if (!StoreTerminalColours(Colours())) {
        SayNotStored(this, QStringLiteral("colors"));
        return;
    }
    accept();
}

// Shows the default colours without storing them; they reach storage only if OK follows.
void CTelnetColorsDialog::PressDefault() { ShowColours(DefaultTerminalColours()); }

}  // namespace dialogs
