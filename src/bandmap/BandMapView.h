// The drawn band map: a vertical frequency scale of one band with the current spots as labels
// beside it (BandMapLayout places them), the radio's frequency as a cursor line, and the
// mouse and keys that act on it. Repaints for new spots are coalesced to at most ten a second.
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFont>
#include <QTimer>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BandMapLayout.h"
#include "BandMapLook.h"

class BandMapSpots;
struct BandMapSpot;

class BandMapView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // New spots reach the screen at most this often.
    static constexpr int kRepaintIntervalMs = 100;
    // The closest zoom: one kHz per label row.
    static constexpr double kClosestKHzPerRow = 1.0;

    explicit BandMapView(BandMapSpots& spots, QWidget* parent = nullptr);
    ~BandMapView() override;

    // The spots changed; they are drawn anew within kRepaintIntervalMs.
    void SpotsChanged();
    // Another band: its scale, the zoom kept, the cursor or the lowest spot in view.
    void BandChanged();
    // The radio's frequency from the poll; nullopt when it is not known.
    void SetRadioKHz(std::optional<double> kHz);
    std::optional<double> RadioKHz() const { return radioKHz_; }
    // The view scrolls to keep the cursor in sight, until the user scrolls it out of sight.
    bool FollowsCursor() const { return followCursor_; }
    void SetLook(const BandMapLook& look, const QFont& font);
    const BandMapLook& Look() const { return look_; }

    // The zoom as kHz per label row; 0 shows the whole band.
    double KHzPerRow() const { return kHzPerRow_; }
    void SetKHzPerRow(double kHz);
    // Zooms in (steps > 0) or out around the frequency at viewport y.
    void ZoomBy(double steps, int viewportY);

    // What is drawn, in frequency order, and where (content coordinates).
    const std::vector<const BandMapSpot*>& Spots();
    const BandMapLayout& Layout();
    const BandMapScale& Scale();
    int ScaleWidth() const;
    // A label's box in viewport coordinates.
    QRect ItemRect(int index);
    // "DL1ABC 14025.0 kHz CW": what a screen reader says of a spot.
    QString ItemName(int index);
    // Spotter, time, comment and country, for the tool tip.
    QString ItemDetails(int index);
    // The spot of that DX call, or -1.
    int IndexOfCall(std::string_view call);

    int SelectedIndex();
    // Selects a spot (-1: none), scrolls it into view and tells screen readers.
    void SelectIndex(int index);
    // How often the map was painted (for tests and benchmarks).
    int PaintCount() const { return paintCount_; }

signals:
    // A click or Enter on a spot: tune the radio to it.
    void TuneAsked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void EnsureLayout();
    void Relayout();
    void UpdateScrollRange();
    double PixelsPerKHz() const;
    double WidestKHzPerRow() const;
    int RowHeight() const;
    // The width of a Latin-1 text in the map's font: the sum of its characters' advances (a
    // little more than the text needs where the font kerns), quick enough for every label of
    // a band with tens of thousands of spots.
    int TextWidth(std::string_view text) const;
    int ContentY(int viewportY) const;
    // Scrolls without counting as the user's scroll.
    void ScrollTo(int value);
    void KeepCursorInView();
    bool CursorInView() const;
    void PaintScale(QPainter& painter, int top, int bottom);
    void PaintLabels(QPainter& painter, int top, int bottom);
    void PaintCursor(QPainter& painter, int top);
    void AnnounceSelection();

    BandMapSpots& spots_;
    BandMapLook look_;
    QFont font_;
    std::optional<double> radioKHz_;
    bool followCursor_ = true;
    bool programScroll_ = false;
    bool painting_ = false;
    double kHzPerRow_ = 0;
    std::string selectedCall_;

    // The drawn state, remade when spots, band, size, zoom or font change. New and moved
    // spots only make it stale: a repaint for another reason (a scroll, the scroll bar's
    // new range) draws the old labels, whose spots are all still there, and the coalesced
    // repaint lays them out anew. Spots that left make it invalid: remade before any use.
    bool layoutValid_ = false;
    bool layoutStale_ = false;
    std::uint64_t removalsSeen_ = 0;
    std::vector<const BandMapSpot*> shown_;
    std::vector<BandMapLabelSize> sizes_;
    // What each mark on the scale needs, beside the label order: a repaint goes over every
    // mark in sight, and following each spot's pointer costs more than drawing it.
    struct Mark {
        std::int64_t bornMs;
        std::uint8_t colour;  // BandMapLook::ModeColour
    };
    std::vector<Mark> marks_;
    BandMapScale scale_;
    BandMapLayout layout_;
    std::array<std::uint16_t, 256> advances_{};  // of each Latin-1 character in the font
    // What the last repaint cost: new spots wait longer for a repaint when drawing them is
    // costly, so that a flood on a crowded band leaves the program its time.
    qint64 paintNs_ = 0;

    QTimer repaintTimer_;
    QElapsedTimer lastRepaint_;
    QTimer ageTimer_;
    int paintCount_ = 0;
};
