// The network status icon at the right end of the tab row. A click or tap on it shows for a
// few seconds how much the program has received (the traffic note).
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "CIconToolTip.h"

class CIconWnd : public QWidget {
    Q_OBJECT
public:
    enum { kId = 1234 };
    static constexpr int kNoteMs = 3000;

    // `traffic` answers the count the note shows (the main window's, for the active page).
    CIconWnd(QWidget* parent, std::function<std::uint64_t()> traffic);
    ~CIconWnd() override;

    // One of the icons 137 (disconnected), 139 (connected), 140-142 (animation frames).
    void SetIcon(int id);
    int Icon() const { return icon_; }
    // With more than one connection the icon shows how many are connected.
    void SetConnectedCount(int count);
    int ConnectedCount() const { return connected_; }

    // A tap: opens the traffic note, or closes the open one.
    void ToggleTrafficNote();
    CIconToolTip* TrafficNote() const { return note_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CloseNote();

    std::function<std::uint64_t()> traffic_;
    int icon_ = 137;
    int connected_ = 0;
    QPointer<CIconToolTip> note_;
    QTimer noteTimer_;  // timer 1
};
