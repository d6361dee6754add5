/*
 * Builds the shared font dialog: two editable combo boxes, a preview label and OK/Cancel/Default
 * buttons. A FontChoice holds the current face and size. Every pick or edit goes into the
 * FontChoice, and UpdatePreview then sets the label's font from it. Subclasses call
 * ShowOpeningValues with their stored values and ShowDefaults from PressDefault. They also supply
 * Store, which PressOk calls with the fields' texts.
 */
#include "FontDialogBase.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "DialogPieces.h"

namespace dialogs {

namespace {

QComboBox* MakeEditableBox(QWidget* parent, const QString& name, const QString& fieldName) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);  // typed text stays typed, the list stays
    box->setMinimumHeight(kTouchHeight);
    box->setAccessibleName(name);
    // The edit field is a control of its own on the accessibility bus.
    box->lineEdit()->setAccessibleName(fieldName);
    return box;
}

}  // namespace

FontDialogBase::FontDialogBase(const QFont& startFont, const QStringList& sizes, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Font"));
    // logicalDpiY supplies the dpi that turns point sizes into pixel heights. The FontChoice
    // exists before any signal is connected, since every handler uses it.
    choice_ = std::make_unique<FontChoice>(startFont, logicalDpiY());

    auto* select = new QGroupBox(QStringLiteral(" Select Font "), this);
    auto* form = new QFormLayout(select);
    face_ = MakeEditableBox(select, QStringLiteral("Font"), QStringLiteral("Font name"));
    QStringList families = QFontDatabase::families();
    // The families are put in name order ignoring letter case before filling the list.
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    face_->addItems(families);
    size_ = MakeEditableBox(select, QStringLiteral("Size"), QStringLiteral("Size in points"));
    size_->setCompleter(nullptr);  // typing "1" must stay 1, not grow into "10"
    size_->addItems(sizes);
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

    const OkCancelDefault buttons = MakeOkCancelDefault(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(select);
    layout->addWidget(previewGroup, 1);
    layout->addLayout(buttons.layout);

    // textActivated covers picking from the list and editTextChanged covers typing. Both go
    // through SetFace, which cuts the face to 31 characters.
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
        // A typed size with no value above 0 leaves the preview at its last size, unlike a size
        // picked from the list.
        if (choice_->SetSizeFromEdit(text)) UpdatePreview();
    });
    connect(buttons.ok, &QPushButton::clicked, this, &FontDialogBase::PressOk);
    connect(buttons.cancel, &QPushButton::clicked, this, &FontDialogBase::PressCancel);
    connect(buttons.defaults, &QPushButton::clicked, this, &FontDialogBase::PressDefault);
}

FontDialogBase::~FontDialogBase() = default;

void FontDialogBase::ShowOpeningValues(const QString& face, const QString& sizeText,
                                       UnknownFace unknown) {
    // The opening values are not the user's typing: the preview follows the rules below,
    // not the fields' change signals.
    const QSignalBlocker faceBlocker(face_);
    const QSignalBlocker sizeBlocker(size_);
    // MatchFixedString ignores letter case, so a stored "courier new" selects "Courier New", and
    // the list's spelling goes into the choice.
    const int faceIndex = face_->findText(face, Qt::MatchFixedString);
    if (faceIndex >= 0) {
        face_->setCurrentIndex(faceIndex);
        choice_->SetFace(face_->itemText(faceIndex));
    } else {
        // Index -1 clears the selection, so the text typed next belongs to no list item.
        face_->setCurrentIndex(-1);
        // In both cases the FontChoice keeps its own face. With ShowAsStored, the field therefore
        // shows the stored name while the preview keeps the starting font's family.
        face_->setEditText(unknown == UnknownFace::ShowPreviewFace ? choice_->Face() : face);
    }
    const int sizeIndex = size_->findText(sizeText, Qt::MatchFixedString);
    if (sizeIndex >= 0) {
        size_->setCurrentIndex(sizeIndex);
    } else {
        size_->setCurrentIndex(-1);
        size_->setEditText(sizeText);
    }
    // The size goes through SetSizeFromList whether or not the list holds it. So a size of 0
    // applies too, and the preview keeps the starting font's size.
    choice_->SetSizeFromList(sizeText);
    UpdatePreview();
}

void FontDialogBase::ShowDefaults(const QString& face, int sizeIndex) {
    // No signals are blocked here, so the edit handlers may run as well. The explicit calls below
    // set the choice from the fields' final texts either way.
    size_->setCurrentIndex(sizeIndex);
    face_->setEditText(face);
    choice_->SetFace(face_->currentText());
    // Taken as a typed size, a default of 0 or below leaves the preview size unchanged.
    choice_->SetSizeFromEdit(size_->currentText());
    UpdatePreview();
}

void FontDialogBase::UpdatePreview() { preview_->setFont(choice_->PreviewFont()); }

void FontDialogBase::PressOk() {
    // Store receives the fields' current texts, not the FontChoice's values.
    if (!Store(face_->currentText(), size_->currentText())) {
        SayNotStored(this, QStringLiteral("font"));
        return;
    }
    // The dialog closes as accepted only after a successful store.
    accept();
}

}  // namespace dialogs
