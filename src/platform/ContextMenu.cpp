/*
 * Gives a widget a context-menu request from a right click, a long left-button press, the Menu key
 * or Shift+F10. Each one is emitted as the widget's customContextMenuRequested signal at a point
 * in the widget. EnableContextMenu attaches one ContextMenuRequests object as a named child and
 * event filter. When the widget is a scroll area's viewport, the filter goes on the area as well,
 * because keys go to the area. SetKeyboardMenuPosition finds that child again, so it has an effect
 * only after EnableContextMenu.
 */
#include "ContextMenu.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// One Menu key press reaches us twice on X11 (as the key and as a keyboard context menu
// event): the second within this time is the same request.
constexpr qint64 kSameKeyRequestMs = 300;
// The object name by which RequestsOf finds the filter, so a widget is never given two.
const char kRequestsName[] = "orvale_context_menu_requests";

class ContextMenuRequests : public QObject {
public:
    // The surface is the parent, so the filter is deleted with the widget it watches.
    ContextMenuRequests(QWidget* surface, QWidget* focusOwner, int hold)
        : QObject(surface), surface_(surface), focusOwner_(focusOwner) {
        setObjectName(QLatin1String(kRequestsName));
        timer_.setSingleShot(true);
        timer_.setInterval(hold);
        // When a left press has been held for `hold` milliseconds, the menu opens where the press
        // began.
        connect(&timer_, &QTimer::timeout, this, [this] { Request(position_); });
    }

    void SetKeyboardPosition(std::function<QPoint()> position) {
        keyboardPosition_ = std::move(position);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Pointer events are watched only on the surface, where the press positions are in its
        // coordinates.
        if (watched == surface_) WatchPointer(event);
        // Keys reach the widget that has the focus: the scroll area, not its viewport.
        if (watched == focusOwner_ || (watched == surface_ && focusOwner_ == surface_)) {
            if (event->type() == QEvent::KeyPress && IsMenuKey(*static_cast<QKeyEvent*>(event))) {
                RequestFromKeyboard();
                // Returning true consumes the key, so the widget does not also handle the Menu key
                // or Shift+F10.
                return true;
            }
            if (event->type() == QEvent::ContextMenu &&
                static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
                RequestFromKeyboard();
                return true;
            }
        }
        if (watched == surface_ && event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard) {
            // Taken here, before a scroll area hands its viewport's events to its own
            // handlers, which know nothing of the viewport's menu.
            timer_.stop();
            Request(static_cast<QContextMenuEvent*>(event)->pos());
            return true;
        }
        return false;
    }

private:
    static bool IsMenuKey(const QKeyEvent& key) {
        // The keypad flag is ignored, so only the bare Menu key or Shift alone with F10 count.
        const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
        if (key.key() == Qt::Key_Menu) return modifiers == Qt::NoModifier;
        return key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    }

    void WatchPointer(QEvent* event) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(event);
                if (m->button() == Qt::LeftButton) {
                    position_ = m->position().toPoint();
                    timer_.start();
                }
                break;
            }
            case QEvent::MouseMove: {
                auto* m = static_cast<QMouseEvent*>(event);
                // Moving more than 8 pixels, measured as the Manhattan length, cancels the long
                // press, so a drag opens no menu.
                if ((m->position().toPoint() - position_).manhattanLength() > 8) timer_.stop();
                break;
            }
            case QEvent::MouseButtonRelease:
            case QEvent::Leave:
            case QEvent::Hide:
                timer_.stop();
                break;
            default:
                break;
        }
    }

    void RequestFromKeyboard() {
        // A keyboard request within 300 ms of the last accepted one is dropped, so the doubled X11
        // delivery opens one menu.
        if (lastKeyRequest_.isValid() && lastKeyRequest_.elapsed() < kSameKeyRequestMs) return;
        lastKeyRequest_.start();
        Request(KeyboardPosition());
    }

    // A position set by the caller comes first. Otherwise, in an item view, the current cell's
    // centre is mapped into the surface's coordinates. Failing both, the surface's centre is used.
    QPoint KeyboardPosition() const {
        if (keyboardPosition_) return keyboardPosition_();
        if (auto* view = qobject_cast<QAbstractItemView*>(focusOwner_.data())) {
            const QModelIndex current = view->currentIndex();
            if (current.isValid()) {
                const QRect cell = view->visualRect(current);
                if (!cell.isEmpty()) return surface_->mapFrom(view->viewport(), cell.center());
            }
        }
        return surface_ ? surface_->rect().center() : QPoint();
    }

    void Request(const QPoint& at) {
        // The QPointer is null once the surface is gone, and then nothing is emitted.
        if (surface_) emit surface_->customContextMenuRequested(at);
    }

    QPointer<QWidget> surface_;
    QPointer<QWidget> focusOwner_;
    QTimer timer_;
    QPoint position_;
    QElapsedTimer lastKeyRequest_;
    std::function<QPoint()> keyboardPosition_;
};

// Only direct children are searched, so a filter belonging to a nested widget is not mistaken for
// this one's.
ContextMenuRequests* RequestsOf(QWidget* widget) {
    return widget->findChild<ContextMenuRequests*>(QLatin1String(kRequestsName),
                                                   Qt::FindDirectChildrenOnly);
}

}  // namespace

void EnableContextMenu(QWidget* widget, int holdMilliseconds) {
    // A second call on the same widget does nothing, and keeps the first hold time.
    if (!widget || RequestsOf(widget)) return;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QWidget* focusOwner = widget;
    // A viewport's key events go to its scroll area, which has the focus, so the area becomes the
    // focus owner.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
        area && area->viewport() == widget)
        focusOwner = area;
    auto* requests = new ContextMenuRequests(widget, focusOwner, holdMilliseconds);
    widget->installEventFilter(requests);
    // The area is filtered too, for its keys; its pointer events are ignored because it is not the
    // surface.
    if (focusOwner != widget) focusOwner->installEventFilter(requests);
}

void SetKeyboardMenuPosition(QWidget* widget, std::function<QPoint()> position) {
    if (!widget) return;
    // Does nothing unless EnableContextMenu was called on this widget.
    if (ContextMenuRequests* requests = RequestsOf(widget))
        requests->SetKeyboardPosition(std::move(position));
}

}  // namespace platform
