// A Cluster page with a feed of its own, as the main window gives it one, for tests of the
// page without the window. It can hand on what the feed shows on the terminal.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "cluster/CPageTelnet.h"
#include "cluster/ClusterFeed.h"

class ClusterPageOnItsOwn : private FeedObserver {
public:
    ClusterPageOnItsOwn()
        : feed_(std::make_unique<ClusterFeed>()), page_(std::make_unique<CPageTelnet>(*feed_)) {
        feed_->AddObserver(this);
    }
    ~ClusterPageOnItsOwn() override {
        page_.reset();
        feed_->RemoveObserver(this);
    }
    ClusterPageOnItsOwn(const ClusterPageOnItsOwn&) = delete;
    ClusterPageOnItsOwn& operator=(const ClusterPageOnItsOwn&) = delete;

    CPageTelnet* operator->() const { return page_.get(); }
    CPageTelnet& operator*() const { return *page_; }
    CPageTelnet* Page() const { return page_.get(); }
    ClusterFeed& Feed() const { return *feed_; }
    // Called with every text the terminal gets (also without a terminal view).
    void OnTerminalText(std::function<void(std::string_view)> call) { onText_ = std::move(call); }

private:
    void TerminalText(std::string_view text) override {
        if (onText_) onText_(text);
    }

    std::unique_ptr<ClusterFeed> feed_;
    std::unique_ptr<CPageTelnet> page_;
    std::function<void(std::string_view)> onText_;
};
