// The network status icon at the right end of the tab row.
#pragma once

#include <QWidget>

class CIconWnd : public QWidget {
    Q_OBJECT
public:
    enum { kId = 1234 };
    explicit CIconWnd(QWidget* parent);

    // One of the icons 137 (disconnected), 139 (connected), 140-142 (animation frames).
    void SetIcon(int id);
    int Icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int icon_ = 137;
};
