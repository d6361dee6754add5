#include "ContextMenu.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

class PressAndHold : public QObject {
public:
    PressAndHold(QWidget* widget, int hold) : QObject(widget), widget_(widget) {
        timer_.setSingleShot(true);
        timer_.setInterval(hold);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (widget_) emit widget_->customContextMenuRequested(position_);
        });
    }

    bool eventFilter(QObject*, QEvent* event) override {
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
                if ((m->position().toPoint() - position_).manhattanLength() > 8) timer_.stop();
                break;
            }
            case QEvent::MouseButtonRelease:
            case QEvent::Leave:
                timer_.stop();
                break;
            default:
                break;
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
    QTimer timer_;
    QPoint position_;
};

}  // namespace

void EnablePressAndHold(QWidget* widget, int holdMilliseconds) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* filter = new PressAndHold(widget, holdMilliseconds);
    widget->installEventFilter(filter);
}

}  // namespace platform
