// Where the main window opens: as the user left it (position, size, active page, kept in the
// settings), or on a first start at a size that shows a whole terminal line of 80 columns
// and the columns of the Spots table, as far as the screen it opens on has room.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QRect>
#include <QSize>
#include <optional>

namespace window_state {

// Settings key.
inline const QString kKey = QStringLiteral("SOFTWARE\\Orvale\\Window");

struct Stored {
    QByteArray geometry;  // QWidget::saveGeometry; empty when none is stored
    std::optional<int> activePage;
};
Stored Load();
bool Save(const QByteArray& geometry, int activePage);

// The terminal's font as the Cluster page will show it (the stored face and size).
QFont TerminalFont();
// The width of 80 columns of that font with the terminal's margins and scroll bar.
int TerminalWidth(const QFont& font);
// The first-start size: wide enough for `contentWidth` and the Spots table's columns, tall
// enough for the tables, never more than the `available` screen area.
QSize FirstStartSize(int contentWidth, const QRect& available);

}  // namespace window_state
