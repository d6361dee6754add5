#include "BandMapView.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "BandChoice.h"
#include "BandMapSpots.h"
#include "SpotNeeds.h"
#include "platform/Text.h"
#include "prefix/CDxccDatabase.h"
#include "station/SpotMode.h"

namespace {
constexpr double kZoomStep = 1.25;     // per wheel notch
constexpr int kAgeTickMs = 15 * 1000;  // old spots fade and leave on this beat
constexpr int kBarWidth = 3;           // the mode colour at a label's left
constexpr int kTextPadding = 4;
constexpr int kLeaderRoom = 14;  // between the scale and the first column
constexpr int kMarkLength = 6;
constexpr int kRightMargin = 4;
const std::string kDetailGap = "  ";
const std::string kWidestAge = "  59m";

QString AgeText(std::int64_t ms) {
    const std::int64_t minutes = ms / 60000;
    return minutes < 60 ? QStringLiteral("%1m").arg(minutes)
                        : QStringLiteral("%1h").arg(minutes / 60);
}

// The tick spacing in kHz: the smallest of 1, 2, 5, 10, 20, 50 ... at least `pixels` apart.
double TickStep(double pixelsPerKHz, double pixels) {
    for (double decade = 1;; decade *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * decade * pixelsPerKHz >= pixels || decade > 1e9) return m * decade;
}
}  // namespace

BandMapView::BandMapView(BandMapSpots& spots, QWidget* parent)
    : QAbstractScrollArea(parent), spots_(spots), font_(font()) {
    setAccessibleName(QStringLiteral("Band map"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setAccessibleName(QStringLiteral("Band map scroll bar"));
    repaintTimer_.setSingleShot(true);
    connect(&repaintTimer_, &QTimer::timeout, this, [this] {
        lastRepaint_.start();
        viewport()->update();
    });
    ageTimer_.setInterval(kAgeTickMs);
    connect(&ageTimer_, &QTimer::timeout, this, [this] {
        // Fading goes on while the spots stay the same.
        if (!spots_.DropExpired()) viewport()->update();
    });
    ageTimer_.start();
}

BandMapView::~BandMapView() = default;

void BandMapView::SpotsChanged() {
    layoutValid_ = false;
    if (repaintTimer_.isActive()) return;
    const qint64 since = lastRepaint_.isValid() ? lastRepaint_.elapsed() : kRepaintIntervalMs;
    repaintTimer_.start(static_cast<int>(std::max<qint64>(0, kRepaintIntervalMs - since)));
}

void BandMapView::BandChanged() {
    layoutValid_ = false;
    selectedCall_.clear();
    EnsureLayout();
    if (radioKHz_ && *radioKHz_ >= scale_.fromKHz && *radioKHz_ <= scale_.toKHz) {
        followCursor_ = true;
        ScrollTo(static_cast<int>(scale_.Y(*radioKHz_)) - viewport()->height() / 2);
    } else {
        const auto& labels = layout_.Labels();
        ScrollTo(labels.empty() ? 0 : labels.front().box.top() - RowHeight());
    }
    viewport()->update();
}

void BandMapView::SetRadioKHz(std::optional<double> kHz) {
    if (kHz == radioKHz_) return;
    radioKHz_ = kHz;
    KeepCursorInView();
    viewport()->update();
}

void BandMapView::SetLook(const BandMapLook& look, const QFont& font) {
    look_ = look;
    font_ = font;
    setFont(font);
    widths_.clear();
    layoutValid_ = false;
    viewport()->update();
}

void BandMapView::SetNeeds(const SpotNeeds* needs) {
    needs_ = needs;
    viewport()->update();
}

int BandMapView::RowHeight() const { return QFontMetrics(font_).height() + 4; }

int BandMapView::ScaleWidth() const {
    return QFontMetrics(font_).horizontalAdvance(QStringLiteral("000000")) + kMarkLength + 8;
}

double BandMapView::WidestKHzPerRow() const {
    const int room = std::max(viewport()->height() - 2 * RowHeight(), RowHeight());
    return std::max((scale_.toKHz - scale_.fromKHz) * RowHeight() / room, kClosestKHzPerRow);
}

double BandMapView::PixelsPerKHz() const {
    const double kHz = kHzPerRow_ > 0 ? std::min(kHzPerRow_, WidestKHzPerRow()) : WidestKHzPerRow();
    return RowHeight() / kHz;
}

void BandMapView::SetKHzPerRow(double kHz) {
    kHzPerRow_ = kHz <= 0 ? 0 : std::max(kHz, kClosestKHzPerRow);
    // Zoomed out as far as the whole band: that is what is kept (a zoom before the band is
    // known is kept as it is).
    if (kHzPerRow_ > 0 && spots_.Band() >= 0) {
        EnsureLayout();
        if (kHzPerRow_ >= WidestKHzPerRow()) kHzPerRow_ = 0;
    }
    layoutValid_ = false;
    viewport()->update();
}

void BandMapView::ZoomBy(double steps, int viewportY) {
    EnsureLayout();
    const double anchor = scale_.KHzAt(ContentY(viewportY));
    const double now = kHzPerRow_ > 0 ? kHzPerRow_ : WidestKHzPerRow();
    SetKHzPerRow(now / std::pow(kZoomStep, steps));
    EnsureLayout();
    ScrollTo(static_cast<int>(std::lround(scale_.Y(anchor))) - viewportY);
    if (radioKHz_) followCursor_ = CursorInView();
}

int BandMapView::ContentY(int viewportY) const { return viewportY + verticalScrollBar()->value(); }

int BandMapView::TextWidth(const std::string& text) {
    auto it = widths_.find(text);
    if (it != widths_.end()) return it->second;
    // A long session meets tens of thousands of calls; the widths are quick to measure again.
    if (widths_.size() > 50000) widths_.clear();
    const int width = QFontMetrics(font_).horizontalAdvance(platform::FromLatin1(text));
    widths_.emplace(text, width);
    return width;
}

void BandMapView::EnsureLayout() {
    if (!layoutValid_) Relayout();
}

void BandMapView::Relayout() {
    layoutValid_ = true;
    shown_ = spots_.InFrequencyOrder();
    indexOfCall_.clear();
    std::vector<double> kHz;
    kHz.reserve(shown_.size());
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        indexOfCall_.emplace(shown_[i]->call, static_cast<int>(i));
        kHz.push_back(shown_[i]->kHz);
    }
    const auto [from, to] = BandChoice::ScaleEnds(spots_.Band(), kHz);
    scale_.fromKHz = from;
    scale_.toKHz = to;
    scale_.margin = RowHeight();
    scale_.pixelsPerKHz = PixelsPerKHz();

    BandMapGeometry geometry;
    geometry.scale = scale_;
    geometry.rowHeight = RowHeight();
    geometry.spacing = 2;
    geometry.labelsLeft = ScaleWidth() + kLeaderRoom;
    geometry.labelsRight = std::max(viewport()->width() - kRightMargin, geometry.labelsLeft + 1);
    const int padding = kBarWidth + 2 * kTextPadding;
    const int ageWidth = TextWidth(kWidestAge);
    std::vector<BandMapLabelSize> sizes;
    sizes.reserve(shown_.size());
    for (const BandMapSpot* spot : shown_) {
        BandMapLabelSize size;
        size.kHz = spot->kHz;
        size.shortWidth = padding + TextWidth(spot->call);
        size.longWidth = size.shortWidth + TextWidth(kDetailGap + spot->spotter) + ageWidth;
        sizes.push_back(size);
    }
    layout_ = BandMapLayout::Of(sizes, geometry);
    UpdateScrollRange();
}

void BandMapView::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const bool was = programScroll_;
    programScroll_ = true;
    bar->setRange(0, std::max(0, layout_.Height() - viewport()->height()));
    bar->setPageStep(std::max(viewport()->height(), 1));
    bar->setSingleStep(RowHeight());
    programScroll_ = was;
}

const std::vector<const BandMapSpot*>& BandMapView::Spots() {
    EnsureLayout();
    return shown_;
}

const BandMapLayout& BandMapView::Layout() {
    EnsureLayout();
    return layout_;
}

const BandMapScale& BandMapView::Scale() {
    EnsureLayout();
    return scale_;
}

QRect BandMapView::ItemRect(int index) {
    EnsureLayout();
    if (index < 0 || index >= static_cast<int>(layout_.Labels().size())) return {};
    return layout_.Labels()[static_cast<std::size_t>(index)].box.translated(
        0, -verticalScrollBar()->value());
}

QString BandMapView::ItemName(int index) {
    EnsureLayout();
    if (index < 0 || index >= static_cast<int>(shown_.size())) return {};
    const BandMapSpot& spot = *shown_[static_cast<std::size_t>(index)];
    QString name = platform::FromLatin1(spot.call) + QLatin1Char(' ') +
                   station::KilohertzText(std::llround(spot.kHz * 1000)) + QStringLiteral(" kHz");
    if (const char* mode = SpotModeName(spot.mode); *mode)
        name += QLatin1Char(' ') + QString::fromLatin1(mode);
    return name;
}

QString BandMapView::ItemDetails(int index) {
    EnsureLayout();
    if (index < 0 || index >= static_cast<int>(shown_.size())) return {};
    const BandMapSpot& spot = *shown_[static_cast<std::size_t>(index)];
    QStringList lines{ItemName(index)};
    lines << QStringLiteral("Spotter: %1").arg(platform::FromLatin1(spot.spotter));
    const QString age = AgeText(spots_.AgeMs(spot));
    lines << (spot.minute >= 0 ? QStringLiteral("Time: %1%2Z, %3 ago")
                                     .arg(spot.minute / 60, 2, 10, QLatin1Char('0'))
                                     .arg(spot.minute % 60, 2, 10, QLatin1Char('0'))
                                     .arg(age)
                               : QStringLiteral("Time: %1 ago").arg(age));
    if (!spot.comment.empty())
        lines << QStringLiteral("Comment: %1").arg(platform::FromLatin1(spot.comment));
    const CDxccDatabase* database = spots_.Database().get();
    if (const DxccInfo* info = database ? database->Info(spot.dxEntity) : nullptr)
        lines << QStringLiteral("Country: %1").arg(platform::Trim(info->country));
    return lines.join(QLatin1Char('\n'));
}

int BandMapView::IndexOfCall(const std::string& call) {
    EnsureLayout();
    auto it = indexOfCall_.find(call);
    return it == indexOfCall_.end() ? -1 : it->second;
}

int BandMapView::SelectedIndex() { return selectedCall_.empty() ? -1 : IndexOfCall(selectedCall_); }

void BandMapView::SelectIndex(int index) {
    EnsureLayout();
    if (index < 0 || index >= static_cast<int>(shown_.size())) {
        selectedCall_.clear();
        viewport()->update();
        return;
    }
    selectedCall_ = shown_[static_cast<std::size_t>(index)]->call;
    const QRect box = layout_.Labels()[static_cast<std::size_t>(index)].box;
    const int top = verticalScrollBar()->value();
    if (box.top() < top || box.bottom() > top + viewport()->height()) {
        ScrollTo(box.center().y() - viewport()->height() / 2);
        if (radioKHz_) followCursor_ = CursorInView();
    }
    viewport()->update();
    AnnounceSelection();
}

void BandMapView::AnnounceSelection() {
    const int index = SelectedIndex();
    QAccessibleInterface* map = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface* item = map && index >= 0 ? map->child(index) : nullptr;
    if (!item) return;
    QAccessibleEvent focus(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent selection(item, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
}

void BandMapView::ScrollTo(int value) {
    const bool was = programScroll_;
    programScroll_ = true;
    verticalScrollBar()->setValue(value);
    programScroll_ = was;
}

bool BandMapView::CursorInView() const {
    if (!radioKHz_) return false;
    const double y = scale_.Y(*radioKHz_);
    const int top = verticalScrollBar()->value();
    return y >= top && y <= top + viewport()->height();
}

void BandMapView::KeepCursorInView() {
    if (!followCursor_ || !radioKHz_) return;
    EnsureLayout();
    if (*radioKHz_ < scale_.fromKHz || *radioKHz_ > scale_.toKHz) return;
    const double y = scale_.Y(*radioKHz_);
    const int top = verticalScrollBar()->value();
    const int row = RowHeight();
    if (y < top + row || y > top + viewport()->height() - row)
        ScrollTo(static_cast<int>(y) - viewport()->height() / 2);
}

void BandMapView::scrollContentsBy(int, int) {
    // The user scrolled: the cursor is followed again once it is back in sight.
    if (!programScroll_ && radioKHz_ && *radioKHz_ >= scale_.fromKHz && *radioKHz_ <= scale_.toKHz)
        followCursor_ = CursorInView();
    viewport()->update();
}

void BandMapView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutValid_ = false;
    EnsureLayout();
    KeepCursorInView();
}

void BandMapView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const double steps = event->angleDelta().y() / 120.0;
        if (steps != 0) ZoomBy(steps, static_cast<int>(event->position().y()));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void BandMapView::keyPressEvent(QKeyEvent* event) {
    EnsureLayout();
    const int count = static_cast<int>(shown_.size());
    const int selected = SelectedIndex();
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Without a selection the arrows start from what is in view.
    auto firstInView = [&](bool fromBottom) {
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        int found = -1;
        for (int i = 0; i < count; ++i) {
            const QRect& box = layout_.Labels()[static_cast<std::size_t>(i)].box;
            if (box.bottom() < top || box.top() > bottom) continue;
            found = i;
            if (!fromBottom) break;
        }
        return found >= 0 ? found : fromBottom ? count - 1 : 0;
    };
    switch (event->key()) {
        case Qt::Key_Up:
            if (count > 0)
                SelectIndex(selected < 0 ? firstInView(true) : std::max(selected - 1, 0));
            break;
        case Qt::Key_Down:
            if (count > 0)
                SelectIndex(selected < 0 ? firstInView(false) : std::min(selected + 1, count - 1));
            break;
        case Qt::Key_Home:
            if (count > 0) SelectIndex(0);
            break;
        case Qt::Key_End:
            if (count > 0) SelectIndex(count - 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (selected >= 0) emit TuneAsked(selected);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            verticalScrollBar()->triggerAction(event->key() == Qt::Key_PageUp
                                                   ? QAbstractSlider::SliderPageStepSub
                                                   : QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
        case Qt::Key_Minus:
            if (!control) return QAbstractScrollArea::keyPressEvent(event);
            ZoomBy(event->key() == Qt::Key_Minus ? -1 : 1, viewport()->height() / 2);
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void BandMapView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const QPoint at(event->position().toPoint().x(), ContentY(event->position().toPoint().y()));
    const int index = Layout().LabelAt(at);
    if (index < 0) return;
    SelectIndex(index);
    emit TuneAsked(index);
}

bool BandMapView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = Layout().LabelAt(QPoint(help->pos().x(), ContentY(help->pos().y())));
        if (index >= 0)
            QToolTip::showText(help->globalPos(), ItemDetails(index), viewport(), ItemRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void BandMapView::paintEvent(QPaintEvent* event) {
    ++paintCount_;
    lastRepaint_.start();
    EnsureLayout();
    QPainter painter(viewport());
    painter.setFont(font_);
    painter.fillRect(event->rect(), look_.Background());
    const int scroll = verticalScrollBar()->value();
    const int top = event->rect().top() + scroll;
    const int bottom = event->rect().bottom() + scroll;
    painter.translate(0, -scroll);
    PaintScale(painter, top, bottom);
    PaintLabels(painter, top, bottom);
    PaintCursor(painter, top);
}

void BandMapView::PaintScale(QPainter& painter, int top, int bottom) {
    const int x = ScaleWidth();
    const QFontMetrics metrics(font_);
    const int bandTop = static_cast<int>(scale_.Y(scale_.fromKHz));
    const int bandBottom = static_cast<int>(scale_.Y(scale_.toKHz));
    painter.setPen(QPen(look_.Scale(), 1));
    painter.drawLine(x, std::max(top, bandTop), x, std::min(bottom, bandBottom));
    const double minor = TickStep(scale_.pixelsPerKHz, 5);
    const double major = TickStep(scale_.pixelsPerKHz, 2.5 * metrics.height());
    const double first = std::ceil(std::max(scale_.KHzAt(top), scale_.fromKHz) / minor) * minor;
    const double last = std::min(scale_.KHzAt(bottom), scale_.toKHz);
    for (double kHz = first; kHz <= last; kHz += minor) {
        const int y = static_cast<int>(std::lround(scale_.Y(kHz)));
        const bool labelled = std::fmod(std::round(kHz), major) == 0;
        painter.drawLine(x - (labelled ? kMarkLength : kMarkLength / 2), y, x, y);
        if (labelled)
            painter.drawText(
                QRect(0, y - metrics.height() / 2, x - kMarkLength - 2, metrics.height()),
                Qt::AlignRight | Qt::AlignVCenter,
                QString::number(static_cast<long long>(std::llround(kHz))));
    }
}

QString BandMapView::LabelDetail(const BandMapSpot& spot) const {
    return platform::FromLatin1(kDetailGap + spot.spotter) + QStringLiteral("  ") +
           AgeText(spots_.AgeMs(spot));
}

void BandMapView::PaintLabels(QPainter& painter, int top, int bottom) {
    const auto& labels = layout_.Labels();
    const int scaleX = ScaleWidth();
    const int band = spots_.Band();
    auto inView = [&](const BandMapLabel& label) {
        return std::max(label.markY, label.box.bottom()) >= top &&
               std::min(label.markY, label.box.top()) <= bottom;
    };
    // Leader lines and marks first: the boxes are drawn over the lines they cross.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const BandMapLabel& label = labels[i];
        if (!inView(label)) continue;
        const BandMapSpot& spot = *shown_[i];
        const QColor mode = BandMapLook::Faded(look_.Mode(spot.mode), spots_.AgeShare(spot));
        painter.setPen(QPen(mode, 1));
        painter.drawLine(scaleX + 1, label.markY, label.box.left(), label.box.center().y());
        painter.drawLine(scaleX - kMarkLength, label.markY, scaleX, label.markY);
    }
    const QFontMetrics metrics(font_);
    const int selected = SelectedIndex();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const BandMapLabel& label = labels[i];
        if (label.box.bottom() < top || label.box.top() > bottom) continue;
        const BandMapSpot& spot = *shown_[i];
        const double age = spots_.AgeShare(spot);
        const bool isSelected = static_cast<int>(i) == selected;
        const SpotNeed need = needs_ ? needs_->NeedOf(spot.call, spot.dxEntity, band, spot.mode)
                                     : SpotNeed::NotNeeded;
        const QColor fill = isSelected ? look_.Selection() : look_.NeedFill(need);
        const QColor text = BandMapLook::Faded(
            isSelected ? palette().color(QPalette::HighlightedText) : look_.Text(), age);
        painter.fillRect(label.box, fill);
        painter.fillRect(QRect(label.box.left(), label.box.top(), kBarWidth, label.box.height()),
                         BandMapLook::Faded(look_.Mode(spot.mode), age));
        const QRect textBox = label.box.adjusted(kBarWidth + kTextPadding, 0, -kTextPadding, 0);
        const QString call = platform::FromLatin1(spot.call);
        painter.setPen(text);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, call);
        if (label.detailed) {
            QColor soft = text;
            soft.setAlphaF(soft.alphaF() * 0.75f);
            painter.setPen(soft);
            painter.drawText(textBox.adjusted(TextWidth(spot.call), 0, 0, 0),
                             Qt::AlignLeft | Qt::AlignVCenter, LabelDetail(spot));
        }
    }
}

void BandMapView::PaintCursor(QPainter& painter, int top) {
    if (!radioKHz_ || *radioKHz_ < scale_.fromKHz || *radioKHz_ > scale_.toKHz) return;
    const int y = static_cast<int>(std::lround(scale_.Y(*radioKHz_)));
    if (y < top - 8 || y > top + viewport()->height() + 8) return;
    const QColor colour = look_.Selection();
    painter.setPen(QPen(colour, 2));
    painter.drawLine(0, y, viewport()->width(), y);
    const int x = ScaleWidth();
    const QPoint arrow[] = {QPoint(x - 8, y - 5), QPoint(x, y), QPoint(x - 8, y + 5)};
    painter.setBrush(colour);
    painter.drawPolygon(arrow, 3);
}
