/*
 * Builds the Ranges dialog with one grid row per blocked range (an On box, a From field and a To
 * field), fills it from the stored spot filter settings, and on OK writes each range back as its
 * switch plus a "from-to" text. The constructor splits each stored text at its first dash and
 * accept joins the two fields with one dash, so the dialog reads back the form it writes. Only the
 * range switches and texts are filled before SaveRanges.
 */
#include "CRangesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Longest text a range field accepts, and the length FieldValue keeps.
constexpr int kLongestField = 15;

// Makes one kHz field named "edit" plus its control id (edit1048 for the first From field), with
// its accessible name, length limit and validator.
QLineEdit* NewField(QWidget* parent, int id, const QString& name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("edit%1").arg(id));
    field->setAccessibleName(name);
    field->setMaxLength(kLongestField);
    // Frequencies as users write them: digits with at most one decimal point (7000.5).
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), field));
    return field;
}

// An empty field is stored as "0" so that the value always has two numbers; so is a lone
// point. The text is kept as typed otherwise: the filter reads its whole kHz.
QString FieldValue(const QLineEdit* field) {
    QString text = field->text().left(kLongestField);
    // Traced: "7000." becomes "7000", ".5" becomes "0.5", "." is chopped to empty and so gives
    // "0", and "" gives "0".
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (text.startsWith(QLatin1Char('.'))) text.prepend(QLatin1Char('0'));
    return text.isEmpty() ? QStringLiteral("0") : text;
}
}  // namespace

CRangesDialog::CRangesDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ranges"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Block Frequency Range (kHz) "), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("From:"), group), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To:"), group), 0, 3);
    // Row 0 holds the two headings, so range r sits on grid row r + 1, with a "_" label between
    // its From and To fields.
    for (int r = 0; r < kRangeCount; ++r) {
        on_[r] = new QCheckBox(QStringLiteral("On"), group);
        on_[r]->setObjectName(QStringLiteral("box%1").arg(kOnIds[r]));
        on_[r]->setAccessibleName(QStringLiteral("Range %1 on").arg(r + 1));
        from_[r] = NewField(group, kFromIds[r], QStringLiteral("Range %1 from (kHz)").arg(r + 1));
        to_[r] = NewField(group, kToIds[r], QStringLiteral("Range %1 to (kHz)").arg(r + 1));
        grid->addWidget(on_[r], r + 1, 0);
        grid->addWidget(from_[r], r + 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("_"), group), r + 1, 2);
        grid->addWidget(to_[r], r + 1, 3);
    }
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRangesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRangesDialog::reject);
    layout->addWidget(buttons);

    // Only ranges with a stored text get field values; an empty text leaves both fields blank,
    // which accept then stores as "0-0".
    const SpotFilterSettings stored = SpotFilterSettings::Load();
    for (int r = 0; r < kRangeCount; ++r) {
        on_[r]->setChecked(stored.ranges[r].on);
        const QString& value = stored.rangeTexts[r];
        if (value.isEmpty()) continue;
        // A text without a dash is read as an upper bound from 0: "7100" shows From 0 and To 7100,
        // while "7000-7100" shows 7000 and 7100.
        const qsizetype dash = value.indexOf(QLatin1Char('-'));
        from_[r]->setText(dash < 0 ? QStringLiteral("0") : value.left(dash));
        to_[r]->setText(dash < 0 ? value : value.mid(dash + 1));
    }
}

void CRangesDialog::accept() {
    // A fresh SpotFilterSettings receives only the range switches and texts before SaveRanges
    // stores them.
    SpotFilterSettings settings;
    for (int r = 0; r < kRangeCount; ++r) {
        settings.ranges[r].on = on_[r]->isChecked();
        settings.rangeTexts[r] = FieldValue(from_[r]) + QLatin1Char('-') + FieldValue(to_[r]);
    }
    settings.SaveRanges();
    QDialog::accept();
}
