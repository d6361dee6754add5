// A small note window: the listing lines of a spot ("Details..."), or the text shown for two
// seconds while a spot is being posted (self-closing).
#pragma once

#include <QDialog>
#include <QTimer>

class QPlainTextEdit;
class QPushButton;

class CDetailsDialog : public QDialog {
    Q_OBJECT
public:
    CDetailsDialog(const QString& text, bool selfClosing, QWidget* parent = nullptr);

    QPlainTextEdit* TextField() const { return text_; }
    bool SelfClosing() const { return selfClosing_; }
    // The self-closing time (timer 1).
    QTimer& CloseTimer() { return closeTimer_; }

    static constexpr int kSelfCloseMs = 2000;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* text_ = nullptr;
    QPushButton* close_ = nullptr;
    bool selfClosing_ = false;
    QTimer closeTimer_;
};
