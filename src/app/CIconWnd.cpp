/*
 * Draws the status icon scaled to the widget and, above one connection, a blue count badge in the
 * lower right. It keeps the accessible description and tool tip in step with the icon and the
 * count. A left click released inside the icon opens a traffic note, filled from the traffic
 * callback at that moment; a second click or the single-shot timer closes it.
 */
#include "CIconWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "CIconToolTip.h"
#include "platform/Artwork.h"

CIconWnd::CIconWnd(QWidget* parent, std::function<std::uint64_t()> traffic)
    : QWidget(parent), traffic_(std::move(traffic)) {
    setObjectName(QStringLiteral("Network Status"));
    setWindowTitle(QStringLiteral("Network Status"));
    setAccessibleName(QStringLiteral("Network Status"));
    resize(22, 21);
    noteTimer_.setSingleShot(true);
    noteTimer_.setInterval(kNoteMs);
    connect(&noteTimer_, &QTimer::timeout, this, &CIconWnd::CloseNote);
}

// Stops the timer and closes an open note before the icon goes.
CIconWnd::~CIconWnd() { CloseNote(); }

void CIconWnd::SetIcon(int id) {
    // A repeated id is ignored, so an unchanged icon causes no repaint and no accessibility
    // update.
    if (id == icon_) return;
    icon_ = id;
    setAccessibleDescription(id == 137        ? QStringLiteral("Disconnected")
                             : connected_ > 1 ? QStringLiteral("%1 connected").arg(connected_)
                                              : QStringLiteral("Connected"));
    update();
}

void CIconWnd::SetConnectedCount(int count) {
    if (count == connected_) return;
    connected_ = count;
    // While the icon is disconnected the description stays "Disconnected"; a new count only
    // changes it once connected.
    if (icon_ != 137)
        setAccessibleDescription(connected_ > 1 ? QStringLiteral("%1 connected").arg(connected_)
                                                : QStringLiteral("Connected"));
    setToolTip(connected_ > 1 ? QStringLiteral("%1 clusters connected").arg(connected_)
                              : QString());
    update();
}

void CIconWnd::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // The icon is 4 px smaller than the widget's shorter side but never below 8: the 22×21 widget
    // gives 17.
    const int side = std::max(std::min(width(), height()) - 4, 8);
    // Drawn at the screen's own pixel density: sharp at any scale.
    const qreal ratio = devicePixelRatioF();
    QPixmap icon = platform::StatusIcon(icon_, qRound(side * ratio));
    icon.setDevicePixelRatio(ratio);
    g.drawPixmap(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), icon,
                 QRectF(icon.rect()));
    // The count of connections in the corner; one connection shows as it always did.
    if (connected_ > 1) {
        QFont font = g.font();
        font.setPixelSize(std::max(height() / 2, 7));
        font.setBold(true);
        g.setFont(font);
        // Counts past nine show as "9+" so the badge text stays short.
        const QString count = connected_ > 9 ? QStringLiteral("9+") : QString::number(connected_);
        // The badge covers the lower-right quarter, reaching one pixel higher.
        const QRectF badge(width() / 2.0, height() / 2.0 - 1, width() / 2.0, height() / 2.0 + 1);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0, 0, 160));
        g.drawRoundedRect(badge, 3, 3);
        g.setPen(Qt::white);
        g.drawText(badge, Qt::AlignCenter, count);
    }
}

void CIconWnd::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the widget counts, so dragging off before letting go opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ToggleTrafficNote();
    QWidget::mouseReleaseEvent(event);
}

void CIconWnd::ToggleTrafficNote() {
    if (note_) {
        CloseNote();
        return;
    }
    // Without a traffic callback the note shows 0 kb.
    note_ = new CIconToolTip(CIconToolTip::TrafficText(traffic_ ? traffic_() : 0), this);
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    // The 120×20 note's left edge sits 100 px left of the icon, and its bottom sits 3 px above the
    // icon's top.
    note_->setGeometry(corner.x() - 100, corner.y() - 23, 120, 20);
    note_->show();
    note_->raise();
    noteTimer_.start();
}

void CIconWnd::CloseNote() {
    noteTimer_.stop();
    if (note_) note_->close();
    note_ = nullptr;
}
