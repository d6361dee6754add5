/*
 * Shows one labelled plain-text editor for each IgnoreLists field, filled from the lists given to
 * the constructor, with a hint on the entry syntax and OK and Cancel. The dialog stores nothing
 * itself: after OK the caller reads Lists(), which builds a new IgnoreLists from the editors'
 * current text. The lists hold Latin-1 strings and the editors QStrings, and the platform helpers
 * convert each way.
 */
#include "CIgnoreDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/Text.h"

CIgnoreDialog::CIgnoreDialog(const IgnoreLists& lists, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ignore Lists"));
    auto* layout = new QVBoxLayout(this);
    // Titles follow the Field values 0 to kFieldCount-1; the array is sized by kFieldCount, so its
    // order must match the enum.
    const char* const titles[IgnoreLists::kFieldCount] = {
        "&Spotters:", "&DX calls:", "&Comment words:"};
    for (int f = 0; f < IgnoreLists::kFieldCount; ++f) {
        const auto field = static_cast<IgnoreLists::Field>(f);
        auto* label = new QLabel(QString::fromLatin1(titles[f]), this);
        auto* edit = new QPlainTextEdit(this);
        edit->setTabChangesFocus(true);
        edit->setPlainText(platform::FromLatin1(lists.Text(field)));
        // The accessible name is the title without its shortcut mark and colon: "&DX calls:"
        // becomes "DX calls".
        edit->setAccessibleName(QString::fromLatin1(titles[f]).remove(QLatin1Char('&')).chopped(1));
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        // The editors are kept by field number; Field() and Lists() index them the same way.
        fields_[static_cast<std::size_t>(f)] = edit;
    }
    auto* hint = new QLabel(QStringLiteral("Entries are separated by blanks, commas or lines; "
                                           "* stands for any characters and ? for one."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 420);
}

IgnoreLists CIgnoreDialog::Lists() const {
    IgnoreLists lists;
    // Each field's whole text goes to SetEntries, even when it was left unchanged or emptied.
    for (int f = 0; f < IgnoreLists::kFieldCount; ++f)
        lists.SetEntries(
            static_cast<IgnoreLists::Field>(f),
            platform::ToLatin1String(fields_[static_cast<std::size_t>(f)]->toPlainText()));
    return lists;
}
