// Names for the parts of standard controls that a screen reader would otherwise meet
// without one: the scroll bars of tables, lists and the terminal, the edit field inside a
// combo box, a tool bar's "more" button, and the label a combo box needs on Linux (where
// its own accessible name is replaced by the item it shows).
#pragma once

class QWidget;

namespace platform {

// Names what is still unnamed below `root` after the names of the controls themselves;
// call it when a page or dialog has made its controls (the pages and RunModal do).
void NameUnnamedParts(QWidget* root);

}  // namespace platform
