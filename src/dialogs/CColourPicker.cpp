/*
 * A colour button and its drop-down palette. The pop-up shows one tool button per ColourPalette()
 * entry, eight to a row, with Automatic, More Colors... and Cancel on the row beneath. A swatch or
 * Automatic closes the pop-up and emits Chosen, which the picker turns into SetColour followed by
 * ColourChanged. More Colors emits MoreChosen, and the picker runs the standard colour dialog
 * instead. SetColour on its own never emits ColourChanged, so a value loaded from code stays
 * silent.
 */
#include "CColourPicker.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolButton>

#include "ColourValue.h"

namespace dialogs {

namespace {

// Big enough for a fingertip on a 480x640 screen.
constexpr int kSwatchSize = 32;
constexpr int kTouchHeight = 36;

// Draws a 24-pixel square of the colour, eight pixels smaller than the button so that the raised
// frame shows around it. The outline rectangle is shrunk by one pixel on the right and bottom so
// that the grey border lands inside the pixmap.
QIcon Swatch(std::uint32_t value) {
    QPixmap pixmap(kSwatchSize - 8, kSwatchSize - 8);
    pixmap.fill(ToQColor(value));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

}  // namespace

ColourPalettePopup::ColourPalettePopup(QWidget* owner) : QFrame(owner, Qt::Popup) {
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(QStringLiteral("Colors"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    const auto& colours = ColourPalette();
    const int count = static_cast<int>(colours.size());
    for (int i = 0; i < count; ++i) {
        auto* swatch = new QToolButton(this);
        const QString name = QString::fromLatin1(colours[i].name);
        swatch->setIcon(Swatch(colours[i].value));
        swatch->setIconSize(QSize(kSwatchSize - 8, kSwatchSize - 8));
        swatch->setFixedSize(kSwatchSize, kSwatchSize);
        swatch->setAutoRaise(true);
        swatch->setFocusPolicy(Qt::StrongFocus);
        swatch->setToolTip(name);
        swatch->setAccessibleName(name);
        swatch->setProperty("colourValue", QVariant::fromValue(colours[i].value));
        const std::uint32_t value = colours[i].value;
        // The value is captured by copy, so the handler never reads the palette again. Closing
        // before the emit takes the pop-up off screen before the picker reacts.
        connect(swatch, &QToolButton::clicked, this, [this, value] {
            close();
            emit Chosen(value);
        });
        // Swatch i sits at row i / 8, column i % 8: for example, i = 10 lands at row 1, column 2.
        layout->addWidget(swatch, i / 8, i % 8);
    }
    // The first row below the swatches, with count rounded up to whole rows of eight: 20 colours
    // fill rows 0 to 2 and put the buttons in row 3, while 16 colours put them in row 2. The spans
    // 3 + 3 + 2 cover the eight columns.
    const int row = (count + 7) / 8;
    auto addButton = [&](const QString& text, int column, int span) {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        button->setMinimumHeight(kTouchHeight);
        layout->addWidget(button, row, column, 1, span);
        return button;
    };
    connect(addButton(QStringLiteral("Automatic"), 0, 3), &QPushButton::clicked, this, [this] {
        close();
        emit Chosen(kAutomaticColour);
    });
    connect(addButton(QStringLiteral("More Colors..."), 3, 3), &QPushButton::clicked, this, [this] {
        close();
        emit MoreChosen();
    });
    // Closes and keeps the colour.
    connect(addButton(QStringLiteral("Cancel"), 6, 2), &QPushButton::clicked, this,
            &QWidget::close);
}

// Sizes the pop-up first so that its top-left corner can sit under the anchor's bottom-left. When
// no swatch carries `current`, as for automatic or a colour from More Colors, the first tool
// button found takes the focus.
void ColourPalettePopup::Open(QWidget* anchor, std::uint32_t current) {
    adjustSize();
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    for (QToolButton* swatch : findChildren<QToolButton*>())
        if (swatch->property("colourValue").value<std::uint32_t>() == current) {
            swatch->setFocus();
            return;
        }
    if (auto* first = findChild<QToolButton*>()) first->setFocus();
}

void ColourPalettePopup::keyPressEvent(QKeyEvent* event) {
    // The arrows walk the swatches row by row, as they would in a menu.
    auto* layout = static_cast<QGridLayout*>(this->layout());
    QWidget* focused = focusWidget();
    const int index = focused ? layout->indexOf(focused) : -1;
    // Arrows move only from a swatch, one grid cell at a time; any other key sets r to -1 so that
    // nothing moves. A step off the grid or onto an empty cell finds no item and falls through to
    // the frame's own handling. A step down from the last swatch row reaches the button that spans
    // that column.
    if (index >= 0 && qobject_cast<QToolButton*>(focused)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        int r = row, c = column;
        switch (event->key()) {
            case Qt::Key_Left:
                --c;
                break;
            case Qt::Key_Right:
                ++c;
                break;
            case Qt::Key_Up:
                --r;
                break;
            case Qt::Key_Down:
                ++r;
                break;
            default:
                r = -1;
                break;
        }
        if (r >= 0 && c >= 0 && c < 8) {
            if (QLayoutItem* item = layout->itemAtPosition(r, c); item && item->widget()) {
                item->widget()->setFocus();
                return;
            }
        }
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

CColourPicker::CColourPicker(QWidget* parent) : QPushButton(parent) {
    setMinimumHeight(kTouchHeight);
    setMinimumWidth(64);
    palette_ = new ColourPalettePopup(this);
    connect(palette_, &ColourPalettePopup::Chosen, this, &CColourPicker::Choose);
    connect(palette_, &ColourPalettePopup::MoreChosen, this, &CColourPicker::ChooseMore);
    connect(this, &QPushButton::clicked, this, [this] { palette_->Open(this, colour_); });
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
    // Automatic has no colour to start from, so the dialog opens on white. A cancelled dialog
    // returns an invalid colour, and the value stays as it was.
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
