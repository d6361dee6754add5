/*
 * Builds the widgets the appearance dialogs share, and the message shown when a setting cannot be
 * stored. Each widget is parented to the group or dialog passed in.
 */
#include "DialogPieces.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "CColourPicker.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

namespace dialogs {

CColourPicker* AddColourRow(QFormLayout* form, QWidget* group, const QString& label) {
    auto* picker = new CColourPicker(group);
    // A trailing colon is dropped, so "Text colour:" names the button "Text colour".
    picker->setAccessibleName(label.endsWith(QLatin1Char(':')) ? label.chopped(1) : label);
    auto* caption = new QLabel(label, group);
    // The buddy lets the label's shortcut move focus to the picker.
    caption->setBuddy(picker);
    form->addRow(caption, picker);
    return picker;
}

OkCancelDefault MakeOkCancelDefault(QWidget* dialog) {
    OkCancelDefault row;
    row.ok = new QPushButton(QStringLiteral("OK"), dialog);
    row.cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    row.defaults = new QPushButton(QStringLiteral("Default"), dialog);
    // OK is the default button, so Enter in the dialog presses it.
    row.ok->setDefault(true);
    // The layout has no parent; the caller must place it in the dialog's layout.
    row.layout = new QHBoxLayout;
    for (QPushButton* button : {row.ok, row.cancel, row.defaults}) {
        button->setMinimumHeight(kTouchHeight);
        row.layout->addWidget(button);
    }
    return row;
}

void SayNotStored(QWidget* dialog, const QString& what) {
    platform::ShowMessageBox(
        dialog,
        QStringLiteral("The %1 could not be stored in %2.").arg(what, platform::SettingsFilePath()),
        platform::BoxIcon::Error);
}

}  // namespace dialogs
