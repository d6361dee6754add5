#include "StatusLine.h"

StatusLine::StatusLine(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFrame(false);
    setAccessibleName(name);
    setFocusPolicy(Qt::TabFocus);
    // Drawn as the page's own text, not as a field to type into.
    QPalette look = palette();
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    look.setColor(QPalette::Text, look.color(QPalette::WindowText));
    setPalette(look);
    setAutoFillBackground(false);
}

void StatusLine::Show(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    setCursorPosition(0);
}
