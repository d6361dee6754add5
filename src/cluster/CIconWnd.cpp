#include "CIconWnd.h"

#include <QPainter>

#include "platform/Artwork.h"

CIconWnd::CIconWnd(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Network Status"));
    setWindowTitle(QStringLiteral("Network Status"));
    setAccessibleName(QStringLiteral("Network Status"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(22, 21);
}

void CIconWnd::SetIcon(int id) {
    if (id == icon_) return;
    icon_ = id;
    setAccessibleDescription(id == 137 ? QStringLiteral("Disconnected")
                                       : QStringLiteral("Connected"));
    update();
}

void CIconWnd::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const int side = std::min(width(), height()) - 4;
    QPixmap icon = platform::StatusIcon(icon_, std::max(side, 8));
    g.drawPixmap((width() - icon.width()) / 2, (height() - icon.height()) / 2, icon);
}
