// A drop-down list that a screen reader knows by its label ("Band", "Mode") and reads its
// choice from as text. Qt's own combo box on Linux gives its current item as its name, so
// that two lists both showing "ALL" could not be told apart.
#pragma once

#include <QComboBox>

class LabelledComboBox : public QComboBox {
    Q_OBJECT
public:
    // `name` is what the list is known by; it is also its accessible name.
    explicit LabelledComboBox(const QString& name, QWidget* parent = nullptr);
};
