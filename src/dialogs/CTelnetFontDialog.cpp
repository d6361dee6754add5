#include "CTelnetFontDialog.h"

#include <QFontDatabase>

#include "ModalDriver.h"

namespace dialogs {

// The terminal is a fixed-pitch view: its natural fallback face is the fixed system font.
CTelnetFontDialog::CTelnetFontDialog(QWidget* parent)
    : FontDialogBase(
          QFontDatabase::systemFont(QFontDatabase::FixedFont),
          {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
           QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16")},
          parent) {
    // The stored face counts only when it is installed; otherwise the preview's face stands
    // in the field, and OK stores that one.
    const TerminalFont stored = TerminalFont::Load();
    ShowOpeningValues(stored.face, stored.sizeText, UnknownFace::ShowPreviewFace);
}

void CTelnetFontDialog::SetModalHook(std::function<void(CTelnetFontDialog&)> hook) {
    ModalDriver<CTelnetFontDialog>::SetHook(std::move(hook));
}

int CTelnetFontDialog::DoModal() { return ModalDriver<CTelnetFontDialog>::Run(*this); }

void CTelnetFontDialog::PressDefault() { ShowDefaults(QStringLiteral("Courier New"), 0); }

bool CTelnetFontDialog::Store(const QString& faceText, const QString& sizeText) {
    return TerminalFont::Store(faceText, sizeText);
}

}  // namespace dialogs
