#include "CCommandsDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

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
