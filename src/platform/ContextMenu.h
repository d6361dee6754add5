// One way to ask for a context menu everywhere: a right click, the Menu key, Shift+F10 and
// a press held still (touch screens have no right button, keyboards no mouse) all ask at once.
#pragma once

#include <functional>

class QPoint;
class QWidget;

namespace platform {

// Makes every way of asking emit `widget`'s customContextMenuRequested, in `widget`'s
// coordinates: at the pointer for a right click or a press held still for the hold time, at
// the keyboard position for the Menu key and Shift+F10. `widget` may be the viewport of a
// scroll area (a table, the terminal): the keys then count while the scroll area has the
// focus, and the keyboard position of an item view is its current item. The widget's context
// menu policy becomes Qt::CustomContextMenu.
void EnableContextMenu(QWidget* widget, int holdMilliseconds = 700);
// The same; the name the pages first knew it by.
inline void EnablePressAndHold(QWidget* widget, int holdMilliseconds = 700) {
    EnableContextMenu(widget, holdMilliseconds);
}

// Where the keys open `widget`'s menu (in `widget`'s coordinates), for widgets whose
// keyboard position is not the current item: the terminal's caret, for one.
void SetKeyboardMenuPosition(QWidget* widget, std::function<QPoint()> position);

}  // namespace platform
