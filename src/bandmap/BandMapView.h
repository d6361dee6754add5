// The drawn band map: a vertical frequency scale of one band with the current spots as labels
// beside it (BandMapLayout places them), the radio's frequency as a cursor line, and the
// mouse and keys that act on it. Repaints for new spots are coalesced to at most ten a second.
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFont>
#include <QTimer>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "BandMapLayout.h"
#include "BandMapLook.h"

class BandMapSpots;
struct BandMapSpot;
class SpotNeeds;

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
    // Colours by what the log needs; nullptr while there is no log book.
    void SetNeeds(const SpotNeeds* needs);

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
    int IndexOfCall(const std::string& call);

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
    int TextWidth(const std::string& text);
    QString LabelDetail(const BandMapSpot& spot) const;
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
    const SpotNeeds* needs_ = nullptr;
    std::optional<double> radioKHz_;
    bool followCursor_ = true;
    bool programScroll_ = false;
    double kHzPerRow_ = 0;
    std::string selectedCall_;

    // The drawn state, remade when spots, band, size, zoom or font change.
    bool layoutValid_ = false;
    std::vector<const BandMapSpot*> shown_;
    std::unordered_map<std::string, int> indexOfCall_;
    BandMapScale scale_;
    BandMapLayout layout_;
    std::unordered_map<std::string, int> widths_;  // text widths in the font

    QTimer repaintTimer_;
    QElapsedTimer lastRepaint_;
    QTimer ageTimer_;
    int paintCount_ = 0;
};
