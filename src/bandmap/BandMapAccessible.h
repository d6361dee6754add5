// What screen readers see of a band map: a list whose items are the drawn spots in frequency
// order, low to high, each named "CALL FREQ kHz MODE" ("DL1ABC 14025.0 kHz CW") and described
// by its spotter, time, comment and country. The selected spot is the focused item.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <string>
#include <unordered_map>

class BandMapView;

class BandMapAccessible : public QAccessibleWidget {
public:
    explicit BandMapAccessible(BandMapView* view);
    ~BandMapAccessible() override;

    // Makes band maps known to Qt's accessibility (once per program).
    static void Install();

    QAccessible::Role role() const override { return QAccessible::List; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    BandMapView* View() const;
    void ForgetGoneItems() const;

    // An item per DX call, so that a screen reader keeps its place while the spots move.
    mutable std::unordered_map<std::string, QAccessible::Id> items_;
};
