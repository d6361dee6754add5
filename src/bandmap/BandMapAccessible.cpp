/*
 * Shows a band map view to assistive tools as a list whose items are its spots. A factory,
 * installed once, makes the list interface for each BandMapView. Items are made lazily per DX
 * call, registered with Qt's accessibility cache and kept in a map from call to id, so a spot
 * keeps its item while the view reorders. Each item finds its index by call on every query. Items
 * whose call is gone are dropped whenever the child count is asked.
 */
#include "BandMapAccessible.h"

#include <QAccessibleInterface>

#include "BandMapSpots.h"
#include "BandMapView.h"

namespace {

// One spot of the map; it finds its place by its DX call each time it is asked.
class SpotItem : public QAccessibleInterface {
public:
    // Holds only a guarded pointer to the view and the call; once the view is gone, every query
    // answers invalid or empty.
    SpotItem(BandMapView* view, std::string call) : view_(view), call_(std::move(call)) {}

    int Index() const { return view_ ? view_->IndexOfCall(call_) : -1; }
    bool isValid() const override { return Index() >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return view_ && view_->window() ? view_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        const int index = Index();
        if (index < 0) return {};
        if (t == QAccessible::Name) return view_->ItemName(index);
        if (t == QAccessible::Description) {
            QString details = view_->ItemDetails(index);
            // Keeps everything after the first newline of the details. Without a newline indexOf
            // gives -1, so the whole text is kept.
            return details.mid(details.indexOf(QLatin1Char('\n')) + 1);
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const int index = Index();
        if (index < 0) return {};
        const QRect box = view_->ItemRect(index);
        // ItemRect is in viewport coordinates; only its corner is mapped to the screen.
        return QRect(view_->viewport()->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const int index = Index();
        if (index < 0) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        const QRect box = view_->ItemRect(index);
        // An item scrolled outside the viewport is reported as invisible and offscreen.
        if (!view_->viewport()->rect().intersects(box)) s.invisible = s.offscreen = true;
        if (index == view_->SelectedIndex()) {
            s.selected = true;
            // Only the selected item can be focused, and only while the view itself has focus.
            s.focused = view_->hasFocus();
        }
        return s;
    }

private:
    QPointer<BandMapView> view_;
    std::string call_;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Both the class name and the cast must match; any other object gets no interface from this
    // factory.
    if (className == QLatin1String("BandMapView"))
        if (auto* view = qobject_cast<BandMapView*>(object)) return new BandMapAccessible(view);
    return nullptr;
}

}  // namespace

BandMapAccessible::BandMapAccessible(BandMapView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

BandMapAccessible::~BandMapAccessible() {
    // The registered item interfaces are released by id when the list goes.
    for (const auto& [call, id] : items_) QAccessible::deleteAccessibleInterface(id);
}

void BandMapAccessible::Install() {
    // The static initializer runs once, so repeated calls install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

BandMapView* BandMapAccessible::View() const { return static_cast<BandMapView*>(widget()); }

int BandMapAccessible::childCount() const {
    ForgetGoneItems();
    return static_cast<int>(View()->Spots().size());
}

void BandMapAccessible::ForgetGoneItems() const {
    BandMapView* view = View();
    for (auto it = items_.begin(); it != items_.end();) {
        if (view->IndexOfCall(it->first) >= 0) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->second);
        it = items_.erase(it);
    }
}

QAccessibleInterface* BandMapAccessible::child(int index) const {
    const auto& spots = View()->Spots();
    if (index < 0 || index >= static_cast<int>(spots.size())) return nullptr;
    const std::string& call = spots[static_cast<std::size_t>(index)]->call;
    // An existing item for the call is reused, so a spot that moved keeps the same interface.
    auto it = items_.find(call);
    if (it == items_.end()) {
        QAccessibleInterface* item = new SpotItem(View(), call);
        // Registration gives the item to Qt's cache; the map keeps its id, which is turned back
        // into the interface on each call.
        it = items_.emplace(call, QAccessible::registerAccessibleInterface(item)).first;
    }
    return QAccessible::accessibleInterface(it->second);
}

int BandMapAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* item = dynamic_cast<const SpotItem*>(child);
    // Interfaces not made here answer -1.
    return item ? item->Index() : -1;
}

QAccessibleInterface* BandMapAccessible::childAt(int x, int y) const {
    BandMapView* view = View();
    const QPoint at = view->viewport()->mapFromGlobal(QPoint(x, y));
    // The first spot whose rectangle holds the point wins; overlapping spots after it are not
    // reached.
    for (int i = 0, n = static_cast<int>(view->Spots().size()); i < n; ++i)
        if (view->ItemRect(i).contains(at)) return child(i);
    return nullptr;
}

QAccessibleInterface* BandMapAccessible::focusChild() const {
    const int selected = View()->SelectedIndex();
    // With no selection there is no focused child.
    return selected >= 0 ? child(selected) : nullptr;
}
