/*
 * Paints a frameless, always-on-top note: a pale yellow box with a black border and one centred
 * line of text, fixed when the note is made.
 */
#include "CIconToolTip.h"

#include <QPainter>

CIconToolTip::CIconToolTip(const QString& text, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      text_(text) {
    setObjectName(QStringLiteral("Traffic"));
    setAccessibleName(text);
    // Closing deletes the note, so the icon's QPointer to it becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setEnabled(false);
    resize(120, 20);
}

QString CIconToolTip::TrafficText(std::uint64_t bytes) {
    // Example: 1536 bytes gives "Traffic: 1.5 kb".
    return QStringLiteral("Traffic: %1 kb").arg(static_cast<double>(bytes) / 1024.0, 0, 'f', 1);
}

void CIconToolTip::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), QColor(255, 255, 200));
    g.setPen(Qt::black);
    g.drawRect(rect().adjusted(0, 0, -1, -1));
    g.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}
