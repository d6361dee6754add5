// The network status icon at the right end of the tab row and its animation: it cycles while
// a cluster connection is being made or the web half is busy, flashes when text comes or goes,
// and shows connected or not (with several connections, how many are connected). Its note
// tells the traffic of the page that is active.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "CIconWnd.h"
#include "cluster/ClusterFeed.h"
#include "cluster/ClusterFeeds.h"

class CIconWnd;
class QWidget;

class StatusIconController : public QObject, public FeedObserver, private ClusterFeedsObserver {
    Q_OBJECT
public:
    enum class Animation { Long, Receive, Send };

    // The icon is a child of `window`; `traffic` answers the note's count.
    StatusIconController(QWidget* window, ClusterFeeds& feeds,
                         std::function<std::uint64_t()> traffic);
    ~StatusIconController() override;

    CIconWnd* Icon() const { return icon_; }
    // Places the icon at the bottom right corner of a page of `pageSize` whose top left
    // corner is `pageOrigin` in the window.
    void Place(const QPoint& pageOrigin, const QSize& pageSize);
    // The web half starts or ends a transfer.
    void NetworkActivity(bool running);
    void StartAnimation(Animation kind);
    bool AnimationRunning() const { return animationRunning_; }

    // FeedObserver
    void StateChanged() override;
    void ReceiveStarted() override;
    void CommandSent() override;

private:
    // ClusterFeedsObserver
    void FeedAdded(ClusterFeed& feed) override { feed.AddObserver(this); }
    void FeedRemoved(ClusterFeed& feed) override;

    void NextAnimationFrame();
    bool Connected() const { return feeds_.ConnectedCount() > 0; }
    void ShowConnectedIcon();

    ClusterFeeds& feeds_;
    QPointer<CIconWnd> icon_;
    // At most one animation runs; the long one cycles while the flag stays set.
    bool animateFlag_ = false;
    bool animationRunning_ = false;
    Animation animation_ = Animation::Long;
    int animationStep_ = 0;
    int animationRounds_ = 0;
    QTimer animationTimer_;
};
