// A one-line status text that a screen reader can read: it is known by its name ("Status")
// and gives what it says as its text and value, where a label would give only one of the
// two. It looks like a label, takes no typing, and can be reached with Tab to be read again.
#pragma once

#include <QLineEdit>

class StatusLine : public QLineEdit {
    Q_OBJECT
public:
    StatusLine(const QString& name, QWidget* parent = nullptr);

    // Shows the text (cut nothing: a long one scrolls and can be read whole).
    void Show(const QString& text);
};
