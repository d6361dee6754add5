/*
 * Sets up the spots tables' font dialog on FontDialogBase with the system general font and sizes 8
 * to 14 points. A stored table font from ReadTableFont, when there is one, replaces the opening
 * face and size. Running the dialog and the test hook both go through ModalDriver, and the text
 * confirmed on OK is handed to StoreTableFont.
 */
#include "CTableFontDialog.h"

#include <QFontDatabase>
#include <cstdlib>

#include "TableAppearance.h"
#include "dialogs/ModalDriver.h"

CTableFontDialog::CTableFontDialog(QWidget* parent)
    : FontDialogBase(QFontDatabase::systemFont(QFontDatabase::GeneralFont),
                     {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                      QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14")},
                     parent) {
    // The system font until a stored GridFont says otherwise; a stored face that is not
    // installed stands in the field as stored (the platform substitutes when drawing).
    QString face = Choice().Face();
    QString sizeText = QString::number(PointsForHeight(Choice().Height(), Choice().Dpi()));
    if (const auto stored = ReadTableFont()) {
        face = stored->face;
        sizeText = stored->sizeText;
    }
    ShowOpeningValues(face, sizeText, UnknownFace::ShowAsStored);
}

void CTableFontDialog::SetModalHook(std::function<void(CTableFontDialog&)> hook) {
    dialogs::ModalDriver<CTableFontDialog>::SetHook(std::move(hook));
}

int CTableFontDialog::DoModal() { return dialogs::ModalDriver<CTableFontDialog>::Run(*this); }

int CTableFontDialog::PointsForHeight(int height, int dpi) {
    // A zero or negative dpi gives 0 instead of dividing by zero.
    if (dpi <= 0) return 0;
    const long long pixels = std::llabs(static_cast<long long>(height));
    // Adding dpi over a divisor of 2*dpi rounds half up: a height of -13 at 96 dpi gives
    // (1872+96)/192 = 10, since 9.75 points rounds to 10. The long long keeps pixels*144 from
    // overflowing int.
    return static_cast<int>((pixels * 72 * 2 + dpi) / (2LL * dpi));
}

void CTableFontDialog::PressDefault() { ShowDefaults(QStringLiteral("Tahoma"), 1); }

bool CTableFontDialog::Store(const QString& faceText, const QString& sizeText) {
    return StoreTableFont(faceText, sizeText);
}
