/*
 * Draws the program's pictures with QPainter instead of loading image files. Tool glyphs are drawn
 * on a 16 by 16 grid by DrawGlyph, which GlyphIconEngine scales to whatever size and device a
 * QIcon asks for, turning grey in disabled mode. Status icons are drawn straight into pixmaps: a
 * mast with a number of waves chosen by id. The about picture is drawn on a 64 by 64 grid into any
 * painter and also into a pixmap.
 */
#include "Artwork.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {

// A transparent fill lets the background show through wherever nothing is drawn; a new QPixmap's
// contents are undefined.
QPixmap Canvas(int size) {
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    return p;
}

// A disabled picture is all grey: a coloured one would still look as if it could be used.
QColor Tint(const QColor& colour, bool disabled) {
    if (!disabled) return colour;
    // Greys run from 110 to 195, lighter for lighter colours. Red (220, 40, 40) has qGray 101, so
    // it becomes 110 + 33 = 143.
    const int grey = 110 + qGray(colour.rgb()) / 3;
    return QColor(grey, grey, grey);
}

void DrawGlyph(QPainter& g, Glyph glyph, bool disabled) {
    // The ink, not the pen width, marks the disabled state. Only Colors and Stop pass their fills
    // through Tint.
    const QColor ink = disabled ? QColor(150, 150, 150) : QColor(20, 20, 20);
    g.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    // All coordinates are in a 16 by 16 box; the caller sets the scale.
    switch (glyph) {
        case Glyph::Connect:  // two plugs joined
            g.drawLine(QPointF(2, 8), QPointF(14, 8));
            g.setBrush(ink);
            g.drawRect(QRectF(4, 5, 3, 6));
            g.drawRect(QRectF(9, 5, 3, 6));
            break;
        case Glyph::Disconnect:  // two plugs apart
            g.drawLine(QPointF(1, 8), QPointF(5, 8));
            g.drawLine(QPointF(11, 8), QPointF(15, 8));
            g.setBrush(ink);
            g.drawRect(QRectF(4, 5, 2.5, 6));
            g.drawRect(QRectF(9.5, 5, 2.5, 6));
            break;
        case Glyph::OpenLog:  // open folder
            g.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(6, 4), QPointF(7, 6), QPointF(14, 6),
                                     QPointF(14, 13), QPointF(1, 13)}));
            g.drawLine(QPointF(3, 9), QPointF(15, 9));
            break;
        case Glyph::SaveLog:
        case Glyph::SaveSpots:  // floppy disc
            g.drawRect(QRectF(2, 2, 12, 12));
            g.drawRect(QRectF(5, 2, 6, 4));
            g.drawRect(QRectF(4, 9, 8, 5));
            break;
        case Glyph::Find:
        case Glyph::Search:  // magnifier
            g.drawEllipse(QRectF(2, 2, 8, 8));
            g.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(9, 9), QPointF(14, 14));
            break;
        case Glyph::WordWrap:  // line that turns back
            g.drawLine(QPointF(2, 4), QPointF(14, 4));
            // Arc angles are in sixteenths of a degree. Here the arc starts at 90 degrees and
            // spans -180, clockwise, down the right side.
            g.drawArc(QRectF(9, 4, 5, 6), 90 * 16, -180 * 16);
            g.drawLine(QPointF(11, 10), QPointF(4, 10));
            g.drawLine(QPointF(4, 10), QPointF(6, 8));
            g.drawLine(QPointF(4, 10), QPointF(6, 12));
            g.drawLine(QPointF(2, 13), QPointF(8, 13));
            break;
        case Glyph::Colors:  // three colour dots
            g.setPen(Qt::NoPen);
            g.setBrush(Tint(QColor(220, 40, 40), disabled));
            g.drawEllipse(QRectF(1, 2, 7, 7));
            g.setBrush(Tint(QColor(40, 170, 40), disabled));
            g.drawEllipse(QRectF(8, 2, 7, 7));
            g.setBrush(Tint(QColor(40, 80, 220), disabled));
            g.drawEllipse(QRectF(4.5, 8, 7, 7));
            break;
        case Glyph::Font: {  // a capital A
            QFont f;
            f.setPixelSize(13);
            f.setBold(true);
            g.setFont(f);
            g.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
            break;
        }
        case Glyph::Refresh:  // circular arrow
            // A 300 degree arc from 30 degrees leaves a 60 degree gap at the upper right, where
            // the two lines after it draw the arrowhead.
            g.drawArc(QRectF(2, 2, 12, 12), 30 * 16, 300 * 16);
            g.drawLine(QPointF(13, 3), QPointF(13.4, 6.5));
            g.drawLine(QPointF(13.4, 6.5), QPointF(10, 6));
            break;
        case Glyph::Stop:  // octagon
            g.setBrush(Tint(QColor(200, 30, 30), disabled));
            g.setPen(Qt::NoPen);
            g.drawRect(QRectF(3, 3, 10, 10));
            break;
        case Glyph::SendSpot:  // arrow into a box
            g.drawRect(QRectF(2, 7, 12, 7));
            g.drawLine(QPointF(8, 1), QPointF(8, 10));
            g.drawLine(QPointF(8, 10), QPointF(5, 7));
            g.drawLine(QPointF(8, 10), QPointF(11, 7));
            break;
    }
}

// Draws the glyph at whatever size and pixel density is asked for: sharp on any screen.
class GlyphIconEngine : public QIconEngine {
public:
    explicit GlyphIconEngine(Glyph glyph) : glyph_(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Save and restore leave the caller's painter with its own transform and pen after the
        // glyph is scaled into `rect`.
        painter->save();
        painter->translate(rect.topLeft());
        // Scaling by rect over 16 maps the glyph grid onto the rectangle, so 24 pixels gives a
        // factor of 1.5.
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        DrawGlyph(*painter, glyph_, mode == QIcon::Disabled);
        painter->restore();
    }

    // The pixmap is exactly the requested size, filled transparent before painting.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap p(size);
        p.fill(Qt::transparent);
        QPainter g(&p);
        paint(&g, QRect(QPoint(0, 0), size), mode, state);
        return p;
    }

    // Any size can be drawn, so the size asked for is the size given.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }
    // Only the glyph is state, so a copy needs nothing else.
    QIconEngine* clone() const override { return new GlyphIconEngine(glyph_); }
    QString key() const override { return QStringLiteral("OrvaleGlyph"); }

private:
    Glyph glyph_;
};

}  // namespace

// QIcon takes ownership of the engine and deletes it.
QIcon ToolIcon(Glyph glyph) { return QIcon(new GlyphIconEngine(glyph)); }

QPixmap StatusIcon(int id, int size) {
    QPixmap p = Canvas(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Like the glyphs, the status picture is laid out on a 16 by 16 grid scaled to `size`.
    g.scale(size / 16.0, size / 16.0);
    // A mast with waves: grey when disconnected, green when connected, waves that walk out
    // for the animation frames.
    const bool connected = id != 137;
    QColor mast = connected ? QColor(0, 130, 0) : QColor(120, 120, 120);
    g.setPen(QPen(mast, 1.6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(8, 6), QPointF(8, 15));
    g.drawLine(QPointF(8, 15), QPointF(5, 15));
    g.drawLine(QPointF(8, 15), QPointF(11, 15));
    g.setBrush(mast);
    g.drawEllipse(QPointF(8, 5), 1.5, 1.5);
    g.setBrush(Qt::NoBrush);
    int waves = 0;
    QColor wave = mast;
    // 139 gives two waves in the mast's colour, and 140 to 142 give one to three orange waves. Any
    // other id, 137 among them, gives none.
    switch (id) {
        case 139:
            waves = 2;
            break;
        case 140:
            waves = 1;
            wave = QColor(230, 140, 0);
            break;
        case 141:
            waves = 2;
            wave = QColor(230, 140, 0);
            break;
        case 142:
            waves = 3;
            wave = QColor(230, 140, 0);
            break;
        default:
            waves = 0;
            break;
    }
    g.setPen(QPen(wave, 1.3));
    for (int i = 1; i <= waves; ++i) {
        // Radii 2.5, 5 and 7.5 are centred on the mast's top, and each arc spans 30 to 150
        // degrees, above it.
        double r = 2.5 * i;
        g.drawArc(QRectF(8 - r, 5 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    }
    if (!connected) {
        g.setPen(QPen(QColor(200, 30, 30), 1.6));
        g.drawLine(QPointF(3, 2), QPointF(13, 10));
    }
    return p;
}

void PaintAboutPicture(QPainter& g, qreal size) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    // The picture is laid out on a 64 by 64 grid; save and restore leave the caller's painter
    // unchanged.
    g.scale(size / 64.0, size / 64.0);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(10, 30, 60));
    g.drawRoundedRect(QRectF(0, 0, 64, 64), 10, 10);
    g.setPen(QPen(QColor(80, 220, 80), 3, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(32, 24), QPointF(32, 56));
    g.drawLine(QPointF(32, 56), QPointF(20, 56));
    g.drawLine(QPointF(32, 56), QPointF(44, 56));
    g.setPen(QPen(QColor(255, 220, 60), 2.5));
    g.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        double r = 7.0 * i;
        g.drawArc(QRectF(32 - r, 22 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    }
    g.restore();
}

QPixmap AboutPicture(int size) {
    QPixmap p = Canvas(size);
    QPainter g(&p);
    // The int size converts to qreal, so the scale is size over 64.
    PaintAboutPicture(g, size);
    return p;
}

}  // namespace platform
