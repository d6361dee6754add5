#include "CCommandsDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "StartupCommands.h"
#include "platform/MessageBox.h"

CCommandsDialog::CCommandsDialog(const QString& clusterName, const QStringList& commands,
                                 QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Start-up Commands"));
    auto* layout = new QVBoxLayout(this);
    auto* label =
        new QLabel(QStringLiteral("Sent to %1 after each login, in this order, one per line:")
                       .arg(clusterName.isEmpty() ? QStringLiteral("the cluster") : clusterName),
                   this);
    label->setWordWrap(true);
    layout->addWidget(label);
    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("commands"));
    editor_->setAccessibleName(QStringLiteral("Start-up commands"));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setPlainText(commands.join(QLatin1Char('\n')));
    label->setBuddy(editor_);
    layout->addWidget(editor_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 240);
}

QStringList CCommandsDialog::Commands() const {
    QStringList commands;
    for (const QString& line : editor_->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) commands << line.trimmed();
    return commands;
}

void CCommandsDialog::accept() {
    // A CR or a NUL inside a command would reach the node as a command of its own (a "bye",
    // say), so such a line is never taken. The lines are those Commands() takes; the plain
    // text has one character for each of the document's positions, so a line's start there
    // is its start in the editor.
    const QStringList lines = editor_->toPlainText().split(QLatin1Char('\n'));
    int start = 0;
    for (int i = 0; i < lines.size(); start += static_cast<int>(lines[i].size()) + 1, ++i) {
        if (!startup_commands::HoldsControlCharacter(lines[i].trimmed())) continue;
        QTextCursor cursor(editor_->document());
        cursor.setPosition(start);
        cursor.setPosition(start + static_cast<int>(lines[i].size()), QTextCursor::KeepAnchor);
        editor_->setTextCursor(cursor);
        platform::ShowMessageBox(this,
                                 QStringLiteral("Line %1 holds a control character, which a "
                                                "start-up command cannot hold.")
                                     .arg(i + 1),
                                 platform::BoxIcon::Exclamation);
        editor_->setFocus();
        return;
    }
    QDialog::accept();
}
