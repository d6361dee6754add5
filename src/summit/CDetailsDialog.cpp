#include "CDetailsDialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kPaleYellow(255, 255, 200);
const QColor kDarkBlue(0, 0, 150);
}  // namespace

CDetailsDialog::CDetailsDialog(const QString& text, bool selfClosing, QWidget* parent)
    : QDialog(parent), selfClosing_(selfClosing) {
    // A window a screen reader can name: the note while a post starts, or the details.
    setWindowTitle(selfClosing ? QStringLiteral("Posting to DX Summit")
                               : QStringLiteral("Details"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPaleYellow);
    palette.setColor(QPalette::Base, kPaleYellow);
    palette.setColor(QPalette::Text, kDarkBlue);
    setPalette(palette);
    setAutoFillBackground(true);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("1115"));
    text_->setAccessibleName(QStringLiteral("Details"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setPalette(palette);
    // Listing lines are columns of text: they line up only in a fixed-pitch font.
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The texts come with CR LF line ends; the field wants one break a line.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text_->setPlainText(shown);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    const int columns = text_->fontMetrics().horizontalAdvance(QString(86, QLatin1Char('M')));
    resize(std::min(columns + 40, 720), 200);

    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(kSelfCloseMs);
    connect(&closeTimer_, &QTimer::timeout, this, &QDialog::accept);
}

void CDetailsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (selfClosing_ && !closeTimer_.isActive()) closeTimer_.start();
}
