#include "CTelnetFontDialog.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ModalDriver.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace dialogs {

namespace {

constexpr int kTouchHeight = 36;

QComboBox* MakeEditableBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);  // typed text stays typed, the list stays
    box->setMinimumHeight(kTouchHeight);
    return box;
}

}  // namespace

CTelnetFontDialog::CTelnetFontDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Font"));
    // The terminal is a fixed-pitch view: its natural fallback face is the fixed system font.
    choice_ = std::make_unique<FontChoice>(QFontDatabase::systemFont(QFontDatabase::FixedFont),
                                           logicalDpiY());

    auto* select = new QGroupBox(QStringLiteral(" Select Font "), this);
    auto* form = new QFormLayout(select);
    face_ = MakeEditableBox(select);
    face_->setAccessibleName(QStringLiteral("Font"));
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    face_->addItems(families);
    size_ = MakeEditableBox(select);
    size_->setAccessibleName(QStringLiteral("Size"));
    size_->setCompleter(nullptr);  // typing "1" must stay 1, not grow into "10"
    size_->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                     QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"),
                     QStringLiteral("16")});
    auto* faceLabel = new QLabel(QStringLiteral("Font:"), select);
    faceLabel->setBuddy(face_);
    auto* sizeLabel = new QLabel(QStringLiteral("Size:"), select);
    sizeLabel->setBuddy(size_);
    form->addRow(faceLabel, face_);
    form->addRow(sizeLabel, size_);

    auto* previewGroup = new QGroupBox(QStringLiteral(" Preview "), this);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    preview_ = new QLabel(QStringLiteral("AaBbCcXxYyZz"), previewGroup);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumHeight(60);
    previewLayout->addWidget(preview_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* defaults = new QPushButton(QStringLiteral("Default"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {ok, cancel, defaults}) {
        button->setMinimumHeight(kTouchHeight);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(select);
    layout->addWidget(previewGroup, 1);
    layout->addLayout(buttons);

    // The stored face counts only when it is installed; otherwise the preview's face stands
    // in the field, and OK stores that one.
    const TerminalFont stored = TerminalFont::Load();
    const int faceIndex = face_->findText(stored.face, Qt::MatchFixedString);
    if (faceIndex >= 0) {
        face_->setCurrentIndex(faceIndex);
        choice_->SetFace(face_->itemText(faceIndex));
    } else {
        face_->setCurrentIndex(-1);
        face_->setEditText(choice_->Face());
    }
    const int sizeIndex = size_->findText(stored.sizeText, Qt::MatchFixedString);
    if (sizeIndex >= 0) {
        size_->setCurrentIndex(sizeIndex);
    } else {
        size_->setCurrentIndex(-1);
        size_->setEditText(stored.sizeText);
    }
    choice_->SetSizeFromList(stored.sizeText);
    UpdatePreview();

    connect(face_, &QComboBox::textActivated, this, [this](const QString& text) {
        choice_->SetFace(text);
        UpdatePreview();
    });
    connect(face_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        choice_->SetFace(text);
        UpdatePreview();
    });
    connect(size_, &QComboBox::textActivated, this, [this](const QString& text) {
        choice_->SetSizeFromList(text);
        UpdatePreview();
    });
    connect(size_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (choice_->SetSizeFromEdit(text)) UpdatePreview();
    });
    connect(ok, &QPushButton::clicked, this, &CTelnetFontDialog::PressOk);
    connect(cancel, &QPushButton::clicked, this, &CTelnetFontDialog::PressCancel);
    connect(defaults, &QPushButton::clicked, this, &CTelnetFontDialog::PressDefault);
}

CTelnetFontDialog::~CTelnetFontDialog() = default;

void CTelnetFontDialog::SetModalHook(std::function<void(CTelnetFontDialog&)> hook) {
    ModalDriver<CTelnetFontDialog>::SetHook(std::move(hook));
}

int CTelnetFontDialog::DoModal() { return ModalDriver<CTelnetFontDialog>::Run(*this); }

void CTelnetFontDialog::UpdatePreview() { preview_->setFont(choice_->PreviewFont()); }

void CTelnetFontDialog::PressDefault() {
    size_->setCurrentIndex(0);
    face_->setEditText(QStringLiteral("Courier New"));
    choice_->SetFace(face_->currentText());
    choice_->SetSizeFromEdit(size_->currentText());
    UpdatePreview();
}

void CTelnetFontDialog::PressOk() {
    if (!TerminalFont::Store(face_->currentText(), size_->currentText())) {
        platform::ShowMessageBox(
            this,
            QStringLiteral("The font could not be stored in %1.").arg(platform::SettingsFilePath()),
            platform::BoxIcon::Error);
        return;
    }
    accept();
}

}  // namespace dialogs
