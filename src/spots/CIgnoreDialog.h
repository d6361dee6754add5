// The "Ignore Lists" dialog: the spotters, DX calls and comment words whose spots leave the
// Spots table, the alerts, the voice and the relay (the terminal still shows them).
#pragma once

#include <QDialog>
#include <array>

#include "IgnoreLists.h"

class QPlainTextEdit;

class CIgnoreDialog : public QDialog {
    Q_OBJECT
public:
    explicit CIgnoreDialog(const IgnoreLists& lists, QWidget* parent = nullptr);

    // The lists as the dialog's fields hold them.
    IgnoreLists Lists() const;
    QPlainTextEdit* Field(IgnoreLists::Field field) const {
        return fields_[static_cast<std::size_t>(field)];
    }

private:
    std::array<QPlainTextEdit*, IgnoreLists::kFieldCount> fields_{};
};
