// Right click and press-and-hold both ask for a widget's context menu (touch screens have
// no right button).
#pragma once

class QWidget;

namespace platform {

// Makes a press held still for the hold time emit the widget's customContextMenuRequested
// at the press position. The widget's context menu policy becomes Qt::CustomContextMenu.
void EnablePressAndHold(QWidget* widget, int holdMilliseconds = 700);

}  // namespace platform
