/*
 * Builds the Colors dialog as three colour picker rows (background, text, selection), shows the
 * stored colours, and stores them only when OK succeeds. Index i of pickers_ is index i of
 * TableColourValues, which Colours and ShowColours both rely on. Default only shows the palette's
 * default colours; nothing is stored until OK, and a failed store keeps the dialog open after a
 * message.
 */
#include "CTableColorsDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/CColourPicker.h"
#include "dialogs/DialogPieces.h"
#include "dialogs/ModalDriver.h"

using namespace dialogs;

CTableColorsDialog::CTableColorsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Colors"));
    auto* group = new QGroupBox(QStringLiteral(" Select Colors "), this);
    auto* form = new QFormLayout(group);
    const QString labels[] = {QStringLiteral("Background:"), QStringLiteral("Text:"),
                              QStringLiteral("Selection:")};
    // The order of the labels fixes each picker's index in TableColourValues.
    for (std::size_t i = 0; i < pickers_.size(); ++i)
        pickers_[i] = AddColourRow(form, group, labels[i]);

    const OkCancelDefault buttons = MakeOkCancelDefault(this);
    connect(buttons.ok, &QPushButton::clicked, this, &CTableColorsDialog::PressOk);
    connect(buttons.cancel, &QPushButton::clicked, this, &CTableColorsDialog::PressCancel);
    connect(buttons.defaults, &QPushButton::clicked, this, &CTableColorsDialog::PressDefault);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addLayout(buttons.layout);

    // Both the stored colours and the Default button's colours are taken against the application
    // palette.
    ShowColours(LoadTableColours(QGuiApplication::palette()));
}

void CTableColorsDialog::SetModalHook(std::function<void(CTableColorsDialog&)> hook) {
    ModalDriver<CTableColorsDialog>::SetHook(std::move(hook));
}

int CTableColorsDialog::DoModal() { return ModalDriver<CTableColorsDialog>::Run(*this); }

TableColourValues CTableColorsDialog::Colours() const {
    TableColourValues colours{};
    for (std::size_t i = 0; i < pickers_.size(); ++i) colours[i] = pickers_[i]->Colour();
    return colours;
}

void CTableColorsDialog::ShowColours(const TableColourValues& colours) {
    for (std::size_t i = 0; i < pickers_.size(); ++i) pickers_[i]->SetColour(colours[i]);
}

void CTableColorsDialog::PressDefault() {
    ShowColours(DefaultTableColours(QGuiApplication::palette()));
}

void CTableColorsDialog::PressOk() {
    // On a failed store the dialog stays open after a message naming "colors", keeping the picked
    // colours on screen.
    if (!StoreTableColours(Colours())) {
        SayNotStored(this, QStringLiteral("colors"));
        return;
    }
    accept();
}
