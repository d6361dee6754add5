/*
 * Draws the connection status icon and, on a left click, shows a small note with the traffic count
 * that the parent window reports. A second click or a single-shot timer closes the note. SetIcon()
 * repaints only when the icon changes. CloseNote() is the one place the note and its timer are
 * ended, and the destructor goes through it too.
 */
#include "CIconWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "CIconToolTip.h"
#include "platform/Artwork.h"
#include "platform/Messages.h"

CIconWnd::CIconWnd(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Network Status"));
    setWindowTitle(QStringLiteral("Network Status"));
    setAccessibleName(QStringLiteral("Network Status"));
    resize(22, 21);
    noteTimer_.setSingleShot(true);
    noteTimer_.setInterval(kNoteMs);
    connect(&noteTimer_, &QTimer::timeout, this, &CIconWnd::CloseNote);
}

CIconWnd::~CIconWnd() { CloseNote(); }

void CIconWnd::SetIcon(int id) {
    // Setting the same icon again does nothing, so repeated calls cause no repaints.
    if (id == icon_) return;
    icon_ = id;
    // Only 137 counts as disconnected; every other id is described as connected.
    setAccessibleDescription(id == 137 ? QStringLiteral("Disconnected")
                                       : QStringLiteral("Connected"));
    update();
}

void CIconWnd::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // A 22x21 widget asks for an icon of side 17. The minimum of 8 keeps a very small widget from
    // requesting a zero or negative size.
    const int side = std::min(width(), height()) - 4;
    QPixmap icon = platform::StatusIcon(icon_, std::max(side, 8));
    g.drawPixmap((width() - icon.width()) / 2, (height() - icon.height()) / 2, icon);
}

void CIconWnd::mouseReleaseEvent(QMouseEvent* event) {
    // The click counts only if the button is released inside the icon, so pressing and then
    // dragging away does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ToggleTrafficNote();
    QWidget::mouseReleaseEvent(event);
}

void CIconWnd::ToggleTrafficNote() {
    if (note_) {
        CloseNote();
        return;
    }
    // The main window answers the traffic question for the page that is active.
    std::intptr_t bytes = 0;
    // Without a parent that takes messages the count stays 0, and a negative reply is also shown
    // as 0.
    if (auto* window = dynamic_cast<platform::MessageTarget*>(parentWidget()))
        bytes = platform::SendMessage(window->Handle(), platform::WM_GET_TRAFFIC);
    note_ = new CIconToolTip(
        CIconToolTip::TrafficText(static_cast<std::uint64_t>(std::max<std::intptr_t>(bytes, 0))),
        this);
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    // The note is put 100 pixels left of and 23 above the icon's top-left corner, which keeps it
    // on screen at the right end of the row.
    note_->setGeometry(corner.x() - 100, corner.y() - 23, 120, 20);
    note_->show();
    note_->raise();
    noteTimer_.start();
}

void CIconWnd::CloseNote() {
    // The timer is stopped first, so that a timeout left pending cannot close a later note.
    noteTimer_.stop();
    if (note_) note_->close();
    note_ = nullptr;
}
