#include "CColourPicker.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QWidgetAction>

#include "ColourValue.h"

namespace dialogs {

namespace {

// Big enough for a fingertip on a 480x640 screen.
constexpr int kSwatchSize = 32;
constexpr int kTouchHeight = 36;

QIcon Swatch(std::uint32_t value) {
    QPixmap pixmap(kSwatchSize - 8, kSwatchSize - 8);
    pixmap.fill(ToQColor(value));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

}  // namespace

CColourPicker::CColourPicker(QWidget* parent) : QPushButton(parent) {
    setMinimumHeight(kTouchHeight);
    setMinimumWidth(64);
    palette_ = new QMenu(this);

    auto* grid = new QWidget(palette_);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    const auto& colours = ColourPalette();
    for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
        auto* swatch = new QToolButton(grid);
        const QString name = QString::fromLatin1(colours[i].name);
        swatch->setIcon(Swatch(colours[i].value));
        swatch->setIconSize(QSize(kSwatchSize - 8, kSwatchSize - 8));
        swatch->setFixedSize(kSwatchSize, kSwatchSize);
        swatch->setAutoRaise(true);
        swatch->setToolTip(name);
        swatch->setAccessibleName(name);
        const std::uint32_t value = colours[i].value;
        connect(swatch, &QToolButton::clicked, this, [this, value] {
            palette_->close();
            Choose(value);
        });
        layout->addWidget(swatch, i / 8, i % 8);
    }
    auto* gridAction = new QWidgetAction(palette_);
    gridAction->setDefaultWidget(grid);
    palette_->addAction(gridAction);
    palette_->addSeparator();
    connect(palette_->addAction(QStringLiteral("Automatic")), &QAction::triggered, this,
            [this] { Choose(kAutomaticColour); });
    connect(palette_->addAction(QStringLiteral("More Colors...")), &QAction::triggered, this,
            &CColourPicker::ChooseMore);
    palette_->addAction(QStringLiteral("Cancel"));  // closes and keeps the colour

    connect(this, &QPushButton::clicked, this,
            [this] { palette_->popup(mapToGlobal(QPoint(0, height()))); });
    SetColour(0);
}

void CColourPicker::SetColour(std::uint32_t value) {
    colour_ = value;
    setAccessibleDescription(ColourName(value));
    setToolTip(ColourName(value));
    update();
}

void CColourPicker::Choose(std::uint32_t value) {
    SetColour(value);
    emit ColourChanged(value);
}

void CColourPicker::ChooseMore() {
    const QColor start = colour_ == kAutomaticColour ? QColor(Qt::white) : ToQColor(colour_);
    const QColor chosen = QColorDialog::getColor(start, this, QStringLiteral("Colors"));
    if (chosen.isValid()) Choose(FromQColor(chosen));
}

void CColourPicker::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect inner = style()
                            ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
                            .adjusted(3, 3, -3, -3);
    // The automatic colour shows as the button's own face, as the picker always did.
    if (colour_ == kAutomaticColour) {
        painter.drawText(inner, Qt::AlignCenter, QStringLiteral("Automatic"));
        return;
    }
    painter.fillRect(inner, ToQColor(colour_));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
}

}  // namespace dialogs
