/*
 * Draws the current spots of a BandMapSpots as labels beside a kHz scale, each joined by a leader
 * line to its mark on the scale, with the radio's frequency as a cursor. All drawing uses a cached
 * layout: Relayout copies the spots in frequency order into shown_, measures their labels and lets
 * BandMapLayout place them, and EnsureLayout reruns it whenever layoutValid_ or layoutStale_ marks
 * the cache old. A spot change marks it stale and arms a throttled repaint, and a change that
 * removed spots invalidates it at once. Keys, clicks, tooltips and accessibility address labels by
 * index in shown_, while the selection is kept by call so it survives relayouts.
 */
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
#include <array>
#include <cmath>
#include <ctime>

#include "BandChoice.h"
#include "BandMapSpots.h"
#include "platform/Text.h"
#include "prefix/CDxccDatabase.h"
#include "station/SpotMode.h"

namespace {
// Each notch divides the kHz per row by this, so one notch in takes 1 kHz per row to 0.8 and one
// notch out takes it to 1.25.
constexpr double kZoomStep = 1.25;     // per wheel notch
// On each tick, expired spots are dropped, or the map is repainted so the labels fade further with
// age.
constexpr int kAgeTickMs = 15 * 1000;  // old spots fade and leave on this beat
constexpr int kBarWidth = 3;           // the mode colour at a label's left
constexpr int kTextPadding = 4;
constexpr int kLeaderRoom = 14;  // between the scale and the first column
constexpr int kMarkLength = 6;
constexpr int kRightMargin = 4;
// New spots are drawn after at least this many times the processor time the last repaint
// took, and at the latest after kSlowestRepaintMs.
constexpr qint64 kPaintShare = 100;
// Worked case: a layout repaint that cost 3 ms of processor time gives 100 × 3 = 300 ms before the
// next one, and one that cost 30 ms gives 3000 ms, held to this 2000 ms ceiling.
constexpr qint64 kSlowestRepaintMs = 2000;

// Processor time of this thread: what a repaint costs the program, however loaded the
// machine is.
qint64 ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds folded into one nanosecond count, which paintEvent subtracts to get
    // the cost of a repaint.
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}
// Drawn between the call and the spotter, and measured with TextWidth so the long label width
// matches what PaintLabels draws.
constexpr std::string_view kDetailGap = "  ";
// The widest age AgeText gives in minutes, with the two spaces drawn before it; from 60 minutes on
// the text is in hours and is narrower.
constexpr std::string_view kWidestAge = "  59m";

// Whole minutes, truncated: 119999 ms gives "1m". From 60 minutes on, whole hours: 89 minutes
// gives "1h".
QString AgeText(std::int64_t ms) {
    const std::int64_t minutes = ms / 60000;
    return minutes < 60 ? QStringLiteral("%1m").arg(minutes)
                        : QStringLiteral("%1h").arg(minutes / 60);
}

// The tick spacing in kHz: the smallest of 1, 2, 5, 10, 20, 50 ... at least `pixels` apart.
double TickStep(double pixelsPerKHz, double pixels) {
    // Worked case: at 0.3 pixels per kHz and 5 pixels, steps 1, 2, 5 and 10 give 0.3, 0.6, 1.5 and
    // 3 pixels, and 20 gives 6, so 20 kHz is returned. The decade limit ends the loop with a huge
    // step when the pixels per kHz are zero or too small to ever reach `pixels`.
    for (double decade = 1;; decade *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * decade * pixelsPerKHz >= pixels || decade > 1e9) return m * decade;
}
}  // namespace

// Until SetLook is called, labels are drawn in the widget's own font, taken here.
BandMapView::BandMapView(BandMapSpots& spots, QWidget* parent)
    : QAbstractScrollArea(parent), spots_(spots), font_(font()) {
    setAccessibleName(QStringLiteral("Band map"));
    setFocusPolicy(Qt::StrongFocus);
    // Spots are laid out in columns that fit the width, so only vertical scrolling exists.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setAccessibleName(QStringLiteral("Band map scroll bar"));
    repaintTimer_.setSingleShot(true);
    // The timer ends the wait SpotsChanged set up. Its start is taken as the last repaint so the
    // next interval counts from here. A stale layout is made invalid because paintEvent lays out
    // again only when layoutValid_ is false.
    connect(&repaintTimer_, &QTimer::timeout, this, [this] {
        lastRepaint_.start();
        if (layoutStale_) layoutValid_ = false;
        viewport()->update();
    });
    ageTimer_.setInterval(kAgeTickMs);
    // When DropExpired removes spots, BandMapSpots tells its change handler, so a plain update is
    // needed only when nothing left.
    connect(&ageTimer_, &QTimer::timeout, this, [this] {
        // Fading goes on while the spots stay the same.
        if (!spots_.DropExpired()) viewport()->update();
    });
    ageTimer_.start();
}

BandMapView::~BandMapView() = default;

// New or moved spots leave every old pointer in shown_ valid, so an unrelated paint may still draw
// the old layout until the timer fires. After a removal those pointers may be dangling, so the
// layout is invalidated at once and any paint lays out again.
void BandMapView::SpotsChanged() {
    layoutStale_ = true;
    if (spots_.Removals() != removalsSeen_) layoutValid_ = false;
    // A repaint is already pending, and it will pick up this change as well.
    if (repaintTimer_.isActive()) return;
    // At most ten a second, and no more than a hundredth of the time drawing.
    const qint64 interval = std::clamp<qint64>(kPaintShare * paintNs_ / 1'000'000,
                                               kRepaintIntervalMs, kSlowestRepaintMs);
    // Worked case: a layout repaint that cost 5 ms gives a 500 ms interval, and if 200 ms have
    // passed since the last repaint the timer waits 300 ms more. Before any repaint the wait is
    // zero.
    const qint64 since = lastRepaint_.isValid() ? lastRepaint_.elapsed() : interval;
    repaintTimer_.start(static_cast<int>(std::max<qint64>(0, interval - since)));
}

// The selected spot belongs to the old band, so the selection is cleared. The layout is rebuilt
// first because the scroll positions below come from the new scale and labels.
void BandMapView::BandChanged() {
    layoutValid_ = false;
    selectedCall_.clear();
    EnsureLayout();
    // With the radio inside the new band, its frequency is centred and followed. Otherwise the
    // view opens one row above the lowest label, or at the top when the band has no spots.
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
    // An unchanged frequency, including staying unset, returns here and causes no repaint.
    if (kHz == radioKHz_) return;
    radioKHz_ = kHz;
    KeepCursorInView();
    viewport()->update();
}

// Caches the advance of each of the 256 Latin-1 characters, so TextWidth can measure tens of
// thousands of labels without asking QFontMetrics each time. A negative advance counts as 0. The
// layout must be rebuilt because widths and the row height change with the font.
void BandMapView::SetLook(const BandMapLook& look, const QFont& font) {
    look_ = look;
    font_ = font;
    setFont(font);
    const QFontMetrics metrics(font_);
    for (int c = 0; c < 256; ++c)
        advances_[static_cast<std::size_t>(c)] =
            static_cast<std::uint16_t>(std::max(0, metrics.horizontalAdvance(QChar(c))));
    layoutValid_ = false;
    viewport()->update();
}

// Four pixels more than the font's line height, so labels in neighbouring rows keep some space
// between them.
int BandMapView::RowHeight() const { return QFontMetrics(font_).height() + 4; }

// Room for a six-digit kHz number, the longer tick mark and 8 pixels of spacing.
int BandMapView::ScaleWidth() const {
    return QFontMetrics(font_).horizontalAdvance(QStringLiteral("000000")) + kMarkLength + 8;
}

// The kHz per row that fits the whole band in the viewport, less two rows of margin, with at least
// one row of room. Worked case: 14000 to 14350 kHz, 20 pixel rows and a 500 pixel viewport give
// 350 × 20 / 460 ≈ 15.2 kHz per row. It reads scale_'s ends, so these must be set first.
double BandMapView::WidestKHzPerRow() const {
    const int room = std::max(viewport()->height() - 2 * RowHeight(), RowHeight());
    return std::max((scale_.toKHz - scale_.fromKHz) * RowHeight() / room, kClosestKHzPerRow);
}

double BandMapView::PixelsPerKHz() const {
    // A kHzPerRow_ of 0 means the whole band. A zoom wider than the band is capped at the whole
    // band. At 15.2 kHz per row and 20 pixel rows, this gives about 1.32 pixels per kHz.
    const double kHz = kHzPerRow_ > 0 ? std::min(kHzPerRow_, WidestKHzPerRow()) : WidestKHzPerRow();
    return RowHeight() / kHz;
}

void BandMapView::SetKHzPerRow(double kHz) {
    // Zero or less means the whole band. Any other value is held at kClosestKHzPerRow or wider.
    kHzPerRow_ = kHz <= 0 ? 0 : std::max(kHz, kClosestKHzPerRow);
    // Zoomed out as far as the whole band: that is what is kept (a zoom before the band is
    // known is kept as it is).
    if (kHzPerRow_ > 0 && spots_.Band() >= 0) {
        // The layout is brought up to date so the scale's ends, which WidestKHzPerRow reads,
        // belong to the current band.
        EnsureLayout();
        // Worked case: asking for 20 kHz per row when the band fits at 15.2 stores 0, so the map
        // keeps fitting the whole band when it is resized.
        if (kHzPerRow_ >= WidestKHzPerRow()) kHzPerRow_ = 0;
    }
    layoutValid_ = false;
    viewport()->update();
}

// Zooms while keeping the kHz under viewportY at that same height on screen. Positive steps zoom
// in: 15.2 kHz per row becomes about 12.2 after one step, and a step of -1 zooms out by the same
// factor.
void BandMapView::ZoomBy(double steps, int viewportY) {
    EnsureLayout();
    // The anchor is read on the old scale, before SetKHzPerRow invalidates it.
    const double anchor = scale_.KHzAt(ContentY(viewportY));
    const double now = kHzPerRow_ > 0 ? kHzPerRow_ : WidestKHzPerRow();
    SetKHzPerRow(now / std::pow(kZoomStep, steps));
    // The layout is rebuilt at the new zoom, so Y gives the anchor's new content position to
    // scroll to.
    EnsureLayout();
    ScrollTo(static_cast<int>(std::lround(scale_.Y(anchor))) - viewportY);
    // The radio cursor is followed again only if it is still in sight after the zoom.
    if (radioKHz_) followCursor_ = CursorInView();
}

// Turns a viewport y into layout coordinates, in which labels and the scale are placed.
int BandMapView::ContentY(int viewportY) const { return viewportY + verticalScrollBar()->value(); }

// Sums the cached advance of each byte, starting from 1 pixel. Text is treated as Latin-1, which
// is how FromLatin1 draws it.
int BandMapView::TextWidth(std::string_view text) const {
    int width = 1;
    for (unsigned char c : text) width += advances_[c];
    return width;
}

void BandMapView::EnsureLayout() {
    // Both flags lead here, unlike paintEvent, so keys, clicks and accessibility always act on the
    // current spots.
    if (!layoutValid_ || layoutStale_) Relayout();
}

void BandMapView::Relayout() {
    // The flags are set first, and the current removal count is recorded, so SpotsChanged can tell
    // whether spots left after this layout.
    layoutValid_ = true;
    layoutStale_ = false;
    removalsSeen_ = spots_.Removals();
    shown_ = spots_.InFrequencyOrder();
    // Only a band without an edge needs its outermost spots.
    std::vector<double> kHz;
    // Empty when the map has no spots; otherwise the lowest and highest spot frequencies.
    if (!shown_.empty()) kHz = {shown_.front()->kHz, shown_.back()->kHz};
    const auto [from, to] = BandChoice::ScaleEnds(spots_.Band(), kHz);
    scale_.fromKHz = from;
    scale_.toKHz = to;
    scale_.margin = RowHeight();
    // Must come after the scale's ends are set, because PixelsPerKHz reads them through
    // WidestKHzPerRow.
    scale_.pixelsPerKHz = PixelsPerKHz();

    BandMapGeometry geometry;
    geometry.scale = scale_;
    geometry.rowHeight = RowHeight();
    geometry.spacing = 2;
    geometry.labelsLeft = ScaleWidth() + kLeaderRoom;
    // On a very narrow viewport, labelsRight stays at least one pixel right of labelsLeft.
    geometry.labelsRight = std::max(viewport()->width() - kRightMargin, geometry.labelsLeft + 1);
    const int padding = kBarWidth + 2 * kTextPadding;
    const int ageWidth = TextWidth(kWidestAge);
    const int detailGap = TextWidth(kDetailGap);
    // sizes_ and marks_ run parallel to shown_. marks_ keeps each spot's birth time and colour
    // group next to each other, so PaintLabels can fade the marks of thousands of spots without
    // following their pointers.
    sizes_.resize(shown_.size());
    marks_.resize(shown_.size());
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const BandMapSpot& spot = *shown_[i];
        marks_[i] = {spot.bornMs, static_cast<std::uint8_t>(BandMapLook::ColourGroupOf(spot.mode))};
        BandMapLabelSize& size = sizes_[i];
        size.kHz = spot.kHz;
        // The short label shows only the call after the mode bar and padding. The long one adds
        // the gap, the spotter and room for the widest age, just as PaintLabels draws a detailed
        // label.
        size.shortWidth = padding + TextWidth(spot.call);
        size.longWidth = size.shortWidth + detailGap + TextWidth(spot.Spotter()) + ageWidth;
    }
    // Labels come back in the order of sizes_, so label i belongs to shown_[i].
    layout_ = BandMapLayout::Of(sizes_, geometry);

    UpdateScrollRange();
}

// Scrolls over the layout height less the viewport, and not at all when the layout fits.
// programScroll_ is set because a smaller range can move the value, and that is not a user scroll.
// It is restored rather than cleared, so a caller that already set it keeps it set.
void BandMapView::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const bool was = programScroll_;
    programScroll_ = true;
    bar->setRange(0, std::max(0, layout_.Height() - viewport()->height()));
    bar->setPageStep(std::max(viewport()->height(), 1));
    bar->setSingleStep(RowHeight());
    programScroll_ = was;
}

// These accessors lay out first, so accessibility and other callers see the current spots. What
// they refer to is replaced at the next relayout.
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

// The label's box in viewport coordinates, or an empty rect for an index outside the labels.
QRect BandMapView::ItemRect(int index) {
    EnsureLayout();
    if (index < 0 || index >= static_cast<int>(layout_.Labels().size())) return {};
    return layout_.Labels()[static_cast<std::size_t>(index)].box.translated(
        0, -verticalScrollBar()->value());
}

// The call, the frequency rounded to whole hertz as KilohertzText shows it, and the mode's name
// when the mode has one. An index outside the spots gives an empty string.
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

// Tooltip text, one fact per line. Worked case: a minute of 845 gives 845 / 60 = 14 and 845 % 60 =
// 5, shown as "1405Z". The country line is left out when no database is set or Info finds no
// record.
QString BandMapView::ItemDetails(int index) {
    EnsureLayout();
    if (index < 0 || index >= static_cast<int>(shown_.size())) return {};
    const BandMapSpot& spot = *shown_[static_cast<std::size_t>(index)];
    QStringList lines{ItemName(index)};
    lines << QStringLiteral("Spotter: %1").arg(platform::FromLatin1(spot.Spotter()));
    const QString age = AgeText(spots_.AgeMs(spot));
    lines << (spot.minute >= 0 ? QStringLiteral("Time: %1%2Z, %3 ago")
                                     .arg(spot.minute / 60, 2, 10, QLatin1Char('0'))
                                     .arg(spot.minute % 60, 2, 10, QLatin1Char('0'))
                                     .arg(age)
                               : QStringLiteral("Time: %1 ago").arg(age));
    if (const std::string_view comment = spot.Comment(); !comment.empty())
        lines << QStringLiteral("Comment: %1").arg(platform::FromLatin1(comment));
    const CDxccDatabase* database = spots_.Database().get();
    if (const DxccInfo* info = database ? database->Info(spots_.EntityOf(spot)) : nullptr)
        lines << QStringLiteral("Country: %1").arg(platform::Trim(info->country));
    return lines.join(QLatin1Char('\n'));
}

// Binary search in the same order as InFrequencyOrder: frequency, then call. The pointer must
// match exactly, so a call whose spot is not in shown_ gives -1.
int BandMapView::IndexOfCall(std::string_view call) {
    EnsureLayout();
    const BandMapSpot* spot = spots_.Find(call);
    if (!spot) return -1;
    // The drawn spots stand in frequency order, then by call.
    auto it = std::lower_bound(shown_.begin(), shown_.end(), spot,
                               [](const BandMapSpot* a, const BandMapSpot* b) {
                                   return a->kHz != b->kHz ? a->kHz < b->kHz : a->call < b->call;
                               });
    return it != shown_.end() && *it == spot ? static_cast<int>(it - shown_.begin()) : -1;
}

// The selection is kept as a call, so it follows the spot through relayouts. It gives -1 once that
// call has left the map.
int BandMapView::SelectedIndex() { return selectedCall_.empty() ? -1 : IndexOfCall(selectedCall_); }

// An index outside the spots clears the selection. Otherwise the view scrolls only when the label
// is not wholly in sight, centring it there. Screen readers are then told of the new selection.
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
        // Scrolling to the label may move the radio cursor out of view, and then it is no longer
        // followed.
        if (radioKHz_) followCursor_ = CursorInView();
    }
    viewport()->update();
    AnnounceSelection();
}

void BandMapView::AnnounceSelection() {
    const int index = SelectedIndex();
    // The map's accessible interface is asked for its child at the selected index. It sends a
    // focus event and then a selection event for it.
    QAccessibleInterface* map = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface* item = map && index >= 0 ? map->child(index) : nullptr;
    if (!item) return;
    QAccessibleEvent focus(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent selection(item, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
}

// Marks the scroll as the program's own, so scrollContentsBy does not take it for the user's and
// recompute followCursor_. The scroll bar holds the value within its range.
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
    // True when the cursor's y lies between the top and bottom of the visible rows, both ends
    // included.
    return y >= top && y <= top + viewport()->height();
}

// Scrolls only when the followed cursor comes within a row of either edge, and then centres it.
// Worked case: viewport 400, row 20, top 1000: y from 1020 to 1380 stays put, and y = 1390 scrolls
// to 1190.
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

// paintEvent translates by the scroll value, so any scroll needs a full repaint of the viewport.
void BandMapView::scrollContentsBy(int, int) {
    // The user scrolled: the cursor is followed again once it is back in sight.
    if (!programScroll_ && radioKHz_ && *radioKHz_ >= scale_.fromKHz && *radioKHz_ <= scale_.toKHz)
        followCursor_ = CursorInView();
    // A new range set while painting moves nothing the paint does not draw already.
    if (!painting_) viewport()->update();
}

// The label columns and the widest kHz per row both depend on the viewport's size.
void BandMapView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutValid_ = false;
    EnsureLayout();
    KeepCursorInView();
}

// Ctrl with the wheel zooms about the pointer. Without Ctrl the wheel scrolls as usual. A notch is
// 120 units: 240 units give 2 steps, dividing the kHz per row by 1.5625. Finer wheels give
// fractional steps.
void BandMapView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const double steps = event->angleDelta().y() / 120.0;
        if (steps != 0) ZoomBy(steps, static_cast<int>(event->position().y()));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// The layout is brought up to date first, so indexes refer to the current spots.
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
            // Asks to tune to the selected spot. Without a selection, Enter does nothing.
            if (selected >= 0) emit TuneAsked(selected);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            verticalScrollBar()->triggerAction(event->key() == Qt::Key_PageUp
                                                   ? QAbstractSlider::SliderPageStepSub
                                                   : QAbstractSlider::SliderPageStepAdd);
            break;
        // With Ctrl, Plus or Equal zoom in one step and Minus zooms out, centred on the viewport.
        // Without Ctrl, these keys go to the scroll area.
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

// A click takes keyboard focus so the arrow keys work afterwards. Only the left button selects. A
// click off any label changes nothing; a click on one selects it and asks to tune to it.
void BandMapView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const QPoint at(event->position().toPoint().x(), ContentY(event->position().toPoint().y()));
    const int index = Layout().LabelAt(at);
    if (index < 0) return;
    SelectIndex(index);
    emit TuneAsked(index);
}

// Tooltips show the details of the label under the pointer. The label's rect is given so the tip
// hides once the pointer leaves it. Returning true keeps the scroll area from handling the event.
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

// Lays out only when the layout is invalid. A layout that is just stale, with new spots but none
// removed, is still drawn from the old shown_ until the repaint timer invalidates it. painting_
// tells scrollContentsBy that the range change from Relayout needs no further update.
void BandMapView::paintEvent(QPaintEvent* event) {
    ++paintCount_;
    lastRepaint_.start();
    const qint64 started = ThreadCpuNs();
    const bool layingOut = !layoutValid_;
    if (layingOut) {
        painting_ = true;
        Relayout();
        painting_ = false;
    }
    QPainter painter(viewport());
    painter.setFont(font_);
    painter.fillRect(event->rect(), look_.Background());
    const int scroll = verticalScrollBar()->value();
    // The exposed rows in layout coordinates. The painter is translated by the scroll value, so
    // everything below draws in layout coordinates.
    const int top = event->rect().top() + scroll;
    const int bottom = event->rect().bottom() + scroll;
    painter.translate(0, -scroll);
    PaintScale(painter, top, bottom);
    PaintLabels(painter, top, bottom);
    PaintCursor(painter, top);
    // What drawing new spots costs: a repaint that laid them out.
    if (layingOut) paintNs_ = ThreadCpuNs() - started;
}

// Worked case: at about 1.32 pixels per kHz, minor ticks need 5 pixels, so 5 kHz (6.6 pixels).
// With a 16 pixel font, numbered ticks need 40 pixels, so 50 kHz (66 pixels). The axis and the
// ticks are limited to both the band and the exposed rows.
void BandMapView::PaintScale(QPainter& painter, int top, int bottom) {
    const int x = ScaleWidth();
    const QFontMetrics metrics(font_);
    const int bandTop = static_cast<int>(scale_.Y(scale_.fromKHz));
    const int bandBottom = static_cast<int>(scale_.Y(scale_.toKHz));
    painter.setPen(QPen(look_.Scale(), 1));
    painter.drawLine(x, std::max(top, bandTop), x, std::min(bottom, bandBottom));
    const double minor = TickStep(scale_.pixelsPerKHz, 5);
    const double major = TickStep(scale_.pixelsPerKHz, 2.5 * metrics.height());
    // The first tick is the lowest multiple of the minor step at or above the upper of the exposed
    // top and the band's start.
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

// Draws labels in three passes over the label boxes in sight: first the scale marks, then the
// leader lines, then the boxes, so each box covers the lines it crosses.
void BandMapView::PaintLabels(QPainter& painter, int top, int bottom) {
    const auto& labels = layout_.Labels();
    const int scaleX = ScaleWidth();
    const std::int64_t now = spots_.Now();
    // The marks on the scale, one batch per colour and step of fading, each pixel row once
    // per batch: a busy band has a mark in sight for each of thousands of spots.
    constexpr int kFadeSteps = 8;
    constexpr int kColourGroups = 4;
    std::array<QVector<QLine>, kColourGroups * kFadeSteps> marks;
    const int rows = std::max(bottom - top + 1, 1);
    std::vector<std::uint8_t> marked(static_cast<std::size_t>(rows) * marks.size(), 0);
    std::vector<std::size_t> boxes;  // the labels whose boxes are in sight
    // Fading spans the lifetime, or the default lifetime when spots never expire by age, so it
    // keeps one speed.
    const double fadeSpanMs =
        60'000.0 * (spots_.LifetimeMinutes() > 0 ? spots_.LifetimeMinutes()
                                                 : BandMapSpots::kDefaultLifetimeMinutes);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const BandMapLabel& label = labels[i];
        if (label.markY >= top && label.markY <= bottom) {
            const Mark& mark = marks_[i];
            const double age = static_cast<double>(std::max<std::int64_t>(now - mark.bornMs, 0));
            // Worked case: with a 30 minute span, a 10 minute old spot gives 10 / 30 × 8 = 2.67,
            // so step 2. Every age from the whole span on stays at step 7.
            const int fade =
                std::min(static_cast<int>(age / fadeSpanMs * kFadeSteps), kFadeSteps - 1);
            const auto batch = static_cast<std::size_t>(mark.colour * kFadeSteps + fade);
            // One flag per pixel row per batch: a second spot of the same colour and fade step on
            // the same row adds no line.
            std::uint8_t& done = marked[batch * static_cast<std::size_t>(rows) +
                                        static_cast<std::size_t>(label.markY - top)];
            if (!done) {
                done = 1;
                marks[batch].append(QLine(scaleX - kMarkLength, label.markY, scaleX, label.markY));
            }
        }
        if (label.box.bottom() >= top && label.box.top() <= bottom) boxes.push_back(i);
    }
    const SpotMode groupModes[kColourGroups] = {SpotMode::CW, SpotMode::SSB, SpotMode::FT8,
                                                SpotMode::None};
    // Group g is drawn in the colour of groupModes[g], faded by its step as a share from 0 to 1.
    for (int g = 0; g < kColourGroups; ++g)
        for (int f = 0; f < kFadeSteps; ++f) {
            const auto& lines = marks[static_cast<std::size_t>(g * kFadeSteps + f)];
            if (lines.isEmpty()) continue;
            painter.setPen(QPen(BandMapLook::Faded(look_.Mode(groupModes[g]),
                                                   static_cast<double>(f) / (kFadeSteps - 1)),
                                1));
            painter.drawLines(lines);
        }
    // Leader lines before the boxes: the boxes are drawn over the lines they cross.
    for (std::size_t i : boxes) {
        const BandMapLabel& label = labels[i];
        const BandMapSpot& spot = *shown_[i];
        painter.setPen(
            QPen(BandMapLook::Faded(look_.Mode(spot.mode), spots_.AgeShareAt(spot, now)), 1));
        painter.drawLine(scaleX + 1, label.markY, label.box.left(), label.box.center().y());
    }
    for (std::size_t i : boxes) {
        const BandMapLabel& label = labels[i];
        const BandMapSpot& spot = *shown_[i];
        const double age = spots_.AgeShareAt(spot, now);
        // A selected label takes the selection colours. Any other label takes the fill and text
        // colours of what the logs say of working it. Both fade with the share of the lifetime
        // used.
        const bool isSelected = !selectedCall_.empty() && spot.call == selectedCall_;
        const NeedStatus need = spots_.NeedOf(spot);
        const QColor fill = isSelected ? look_.Selection() : look_.NeedFill(need);
        const QColor text = BandMapLook::Faded(
            isSelected ? palette().color(QPalette::HighlightedText) : look_.NeedText(need), age);
        painter.fillRect(label.box, fill);
        painter.fillRect(QRect(label.box.left(), label.box.top(), kBarWidth, label.box.height()),
                         BandMapLook::Faded(look_.Mode(spot.mode), age));
        const QRect textBox = label.box.adjusted(kBarWidth + kTextPadding, 0, -kTextPadding, 0);
        painter.setPen(text);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                         platform::FromLatin1(spot.call));
        // Detailed labels add the spotter and the age after the call, at three quarters of its
        // opacity, matching the long width Relayout measured.
        if (label.detailed) {
            QColor soft = text;
            soft.setAlphaF(soft.alphaF() * 0.75f);
            painter.setPen(soft);
            painter.drawText(
                textBox.adjusted(TextWidth(spot.call), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                platform::FromLatin1(kDetailGap) + platform::FromLatin1(spot.Spotter()) +
                    QStringLiteral("  ") + AgeText(BandMapSpots::AgeMsAt(spot, now)));
        }
    }
}

// Draws nothing when there is no radio frequency or it lies outside the band. It also skips
// drawing when the cursor is more than 8 pixels outside the viewport's rows.
void BandMapView::PaintCursor(QPainter& painter, int top) {
    if (!radioKHz_ || *radioKHz_ < scale_.fromKHz || *radioKHz_ > scale_.toKHz) return;
    const int y = static_cast<int>(std::lround(scale_.Y(*radioKHz_)));
    if (y < top - 8 || y > top + viewport()->height() + 8) return;
    const QColor colour = look_.Selection();
    painter.setPen(QPen(colour, 2));
    painter.drawLine(0, y, viewport()->width(), y);
    const int x = ScaleWidth();
    // An arrowhead pointing at the scale's axis, 8 pixels long and 10 pixels high.
    const QPoint arrow[] = {QPoint(x - 8, y - 5), QPoint(x, y), QPoint(x - 8, y + 5)};
    painter.setBrush(colour);
    painter.drawPolygon(arrow, 3);
}
