/*
 * Makes the status icon a child of the window and decides which icon it shows from the cluster
 * feeds and from web activity reports. It observes every feed present at construction and each
 * feed added later, and unregisters from all of them when destroyed. A 300 ms timer steps one
 * animation at a time. The long cycle repeats while a flag stays set; receive and send flashes run
 * three frames once. At the end the icon shows connected or disconnected by the feeds' connected
 * count.
 */
#include "StatusIconController.h"

#include <QWidget>

#include "CIconWnd.h"

namespace {
constexpr int kAnimationFrameMs = 300;
// With three 300 ms frames per round, the long cycle stops after 500 rounds (about 7.5 minutes)
// even if the flag is never cleared.
constexpr int kLongAnimationRounds = 500;
constexpr int kDisconnectedIcon = 137;
constexpr int kConnectedIcon = 139;
}  // namespace

StatusIconController::StatusIconController(QWidget* window, ClusterFeeds& feeds,
                                           std::function<std::uint64_t()> traffic)
    : feeds_(feeds) {
    animationTimer_.setInterval(kAnimationFrameMs);
    connect(&animationTimer_, &QTimer::timeout, this, &StatusIconController::NextAnimationFrame);
    icon_ = new CIconWnd(window, std::move(traffic));
    icon_->SetIcon(kDisconnectedIcon);
    icon_->show();
    icon_->raise();
    for (std::size_t i = 0; i < feeds_.Count(); ++i) feeds_.At(i).AddObserver(this);
    feeds_.AddObserver(this);
}

StatusIconController::~StatusIconController() {
    feeds_.RemoveObserver(this);
    for (std::size_t i = 0; i < feeds_.Count(); ++i) feeds_.At(i).RemoveObserver(this);
    animationTimer_.stop();
    delete icon_;
}

void StatusIconController::Place(const QPoint& pageOrigin, const QSize& pageSize) {
    if (!icon_) return;
    // The 22×21 icon sits 24 px in from the page's right edge, just below the page's bottom.
    icon_->setGeometry(pageOrigin.x() + pageSize.width() - 24, pageOrigin.y() + pageSize.height(),
                       22, 21);
    icon_->raise();
}

void StatusIconController::NetworkActivity(bool running) {
    if (!running) {
        // Clearing the flag lets a running long cycle end at its next frame; nothing stops at
        // once.
        animateFlag_ = false;
        return;
    }
    // While any animation runs, the report is dropped and the flag is left as it is.
    if (!animationRunning_) {
        animateFlag_ = true;
        StartAnimation(Animation::Long);
    }
}

void StatusIconController::FeedRemoved(ClusterFeed& feed) {
    feed.RemoveObserver(this);
    ShowConnectedIcon();
}

void StatusIconController::ShowConnectedIcon() {
    if (!icon_) return;
    icon_->SetConnectedCount(static_cast<int>(feeds_.ConnectedCount()));
    // A running animation keeps its frames; its own end sets the final icon.
    if (!animationRunning_) icon_->SetIcon(Connected() ? kConnectedIcon : kDisconnectedIcon);
}

void StatusIconController::StateChanged() {
    if (icon_) icon_->SetConnectedCount(static_cast<int>(feeds_.ConnectedCount()));
    if (feeds_.ConnectingCount() > 0) {
        // The icon cycles while a connection is being made.
        animateFlag_ = true;
        if (!animationRunning_) StartAnimation(Animation::Long);
        return;
    }
    animateFlag_ = false;
    if (icon_) icon_->SetIcon(Connected() ? kConnectedIcon : kDisconnectedIcon);
}

void StatusIconController::ReceiveStarted() {
    if (!animationRunning_) StartAnimation(Animation::Receive);
}

void StatusIconController::CommandSent() {
    if (!animationRunning_) StartAnimation(Animation::Send);
}

void StatusIconController::StartAnimation(Animation kind) {
    if (animationRunning_ || !icon_) return;
    animationRunning_ = true;
    animation_ = kind;
    animationStep_ = 0;
    animationRounds_ = 0;
    // The first frame shows at once; the timer brings the rest.
    NextAnimationFrame();
    animationTimer_.start();
}

void StatusIconController::NextAnimationFrame() {
    auto finish = [this](int icon) {
        animationTimer_.stop();
        animationRunning_ = false;
        if (icon_) icon_->SetIcon(icon);
    };
    if (!icon_) return finish(kDisconnectedIcon);
    static const int kLong[] = {140, 141, 142};
    static const int kReceive[] = {141, 142, 139};
    static const int kSend[] = {140, 142, 139};
    if (animation_ == Animation::Long) {
        // The flag is checked on every frame, so the cycle can stop mid-round; the round limit is
        // only checked for after a wrap.
        if (animationStep_ == 3) {
            animationStep_ = 0;
            ++animationRounds_;
        }
        if (!animateFlag_ || animationRounds_ >= kLongAnimationRounds)
            return finish(Connected() ? kConnectedIcon : kDisconnectedIcon);
        icon_->SetIcon(kLong[animationStep_++]);
        return;
    }
    const int* frames = animation_ == Animation::Receive ? kReceive : kSend;
    // Frames show at 0, 300 and 600 ms, so a flash ends on the connected icon at 900 ms.
    if (animationStep_ == 3) return finish(kConnectedIcon);
    icon_->SetIcon(frames[animationStep_++]);
}
