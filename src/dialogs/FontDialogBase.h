// What the terminal's and the tables' "Font" dialogs share: the face and size combo boxes,
// the preview and how choosing or typing updates it. Each dialog says where its values
// come from, what "Default" shows and where OK stores them.
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "FontChoice.h"

class QComboBox;
class QLabel;

namespace dialogs {

class FontDialogBase : public QDialog {
    Q_OBJECT
public:
    ~FontDialogBase() override;

    QComboBox* FaceBox() const { return face_; }
    QComboBox* SizeBox() const { return size_; }
    QLabel* Preview() const { return preview_; }
    const FontChoice& Choice() const { return *choice_; }

    // OK stores the fields (and closes); a store that fails is reported and the dialog stays.
    void PressOk();
    void PressCancel() { reject(); }
    virtual void PressDefault() = 0;

protected:
    // The preview starts as `startFont`; the size list holds `sizes`.
    FontDialogBase(const QFont& startFont, const QStringList& sizes, QWidget* parent);

    // What to do with a face that the face list does not hold.
    enum class UnknownFace {
        ShowPreviewFace,  // the preview's own face stands in the field (and is stored on OK)
        ShowAsStored,     // the face stands in the field as stored; the preview keeps its face
    };
    // Shows the opening values: the face and size selected in their lists when found there
    // (letter case ignored), typed into the fields otherwise; the preview follows the size.
    void ShowOpeningValues(const QString& face, const QString& sizeText, UnknownFace unknown);
    // "Default": the size item `sizeIndex` selected and `face` typed, the preview following
    // both fields.
    void ShowDefaults(const QString& face, int sizeIndex);

    virtual bool Store(const QString& faceText, const QString& sizeText) = 0;

private:
    void UpdatePreview();

    std::unique_ptr<FontChoice> choice_;
    QComboBox* face_ = nullptr;
    QComboBox* size_ = nullptr;
    QLabel* preview_ = nullptr;
};

}  // namespace dialogs
