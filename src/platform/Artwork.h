// The program's own pictures: tool bar glyphs, status icons and the about picture, drawn
// in code so that they scale and need no image files.
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace platform {

enum class Glyph {
    Connect,
    Disconnect,
    OpenLog,
    SaveLog,
    Find,
    WordWrap,
    SaveSpots,
    Colors,
    Font,
    Refresh,
    Stop,
    Search,
    SendSpot,
};

QIcon ToolIcon(Glyph glyph);

// Status icons: 137 disconnected, 139 connected, 140-142 animation frames.
QPixmap StatusIcon(int id, int size = 16);

// The about box picture, which is also the program's icon.
QPixmap AboutPicture(int size = 64);
// The same picture painted into a square of `size` on any device (the icon files are made
// from it).
void PaintAboutPicture(QPainter& painter, qreal size);

}  // namespace platform
