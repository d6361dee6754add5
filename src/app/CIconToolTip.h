// The small note over the network status icon that tells how much has been received.
#pragma once

#include <QWidget>

class CIconToolTip : public QWidget {
    Q_OBJECT
public:
    explicit CIconToolTip(const QString& text, QWidget* parent = nullptr);
    const QString& Text() const { return text_; }

    // "Traffic: %.1f kb" for a byte count.
    static QString TrafficText(std::uint64_t bytes);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
