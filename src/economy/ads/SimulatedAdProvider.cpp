/*
 * Imitates an ad platform with nothing but the scheduler: start-up and loads answer on the next
 * frame, and a shown video ends after a fixed delay. Each ad keeps its own load and show state,
 * and writes the load count and the countdown's end into the provider for others to read.
 * Scheduled callbacks carry a shared alive flag, because they can fire after their ad or provider
 * is destroyed.
 */
#include "economy/ads/SimulatedAdProvider.h"

#include "engine/Scheduler.h"

namespace kelvora {

class SimulatedAdProvider::Ad final : public RewardedVideoAd {
  public:
    Ad(SimulatedAdProvider& owner) : owner_(owner), alive_(std::make_shared<bool>(true)) {}
    ~Ad() override { *alive_ = false; }

    void load(AdLoadListener* listener) override {
        ++owner_.loads_;
        // The outcome is fixed when the load starts, not when it finishes. After failNextLoads(2)
        // the next two loads fail and the third succeeds.
        const bool fail = owner_.failLoads_ > 0;
        if (fail) {
            --owner_.failLoads_;
        }
        // The flag is captured by value as a shared pointer, so it can still be tested when this
        // is no longer valid.
        owner_.scheduler_.nextFrame([this, listener, fail, alive = alive_] {
            if (!*alive || listener == nullptr) {
                return;
            }
            if (fail) {
                listener->OnRewardVideoError(-1, "simulated load failure");
                return;
            }
            loaded_ = true;
            listener->OnRewardVideoAdLoad();
            listener->OnRewardVideoCached();
        });
    }
    void setInteractionListener(AdInteractionListener* listener) override { show_ = listener; }
    void show() override {
        // Needs a finished load and ignores a second call during a video. loaded_ is cleared at
        // the end, so each showing needs a new load.
        if (!loaded_ || showing_) {
            return;
        }
        showing_ = true;
        owner_.showEnds_ = owner_.scheduler_.now() + kShowSeconds;
        if (show_ != nullptr) {
            show_->OnAdShow();
        }
        // Both flags are checked because the callback writes to the ad and to its provider.
        owner_.scheduler_.after(kShowSeconds, [this, alive = alive_, provider = owner_.alive_] {
            if (!*alive || !*provider) {
                return;
            }
            showing_ = false;
            loaded_ = false;
            owner_.showEnds_ = -1;
            if (show_ != nullptr) {
                show_->OnAdVideoComplete();
                // Has to stay the last step: the listener may replace its ad here, which destroys
                // this object while the callback is still running.
                show_->OnAdClose();
            }
        });
    }
    void dispose() override {
        *alive_ = false;
        // The pending callback will now return early, so the countdown has to be cleared here or
        // it would run on below zero.
        if (showing_) {
            owner_.showEnds_ = -1;
        }
    }

  private:
    SimulatedAdProvider& owner_;
    std::shared_ptr<bool> alive_;
    AdInteractionListener* show_ = nullptr;
    bool loaded_ = false;
    bool showing_ = false;
};

SimulatedAdProvider::SimulatedAdProvider(Scheduler& scheduler, bool needsSettings)
    : scheduler_(scheduler), needsSettings_(needsSettings) {}

SimulatedAdProvider::~SimulatedAdProvider() {
    *alive_ = false;
}

void SimulatedAdProvider::init(const AdSdkConfig& /*config*/, std::function<void(bool)> done) {
    // initialized_ is set before done runs, so a callback that asks initialized() gets true. The
    // frame that calls init still sees false.
    scheduler_.nextFrame([this, done = std::move(done), alive = alive_] {
        if (!*alive) {
            return;
        }
        initialized_ = true;
        if (done) {
            done(true);
        }
    });
}

void SimulatedAdProvider::reportUserAction(int32_t type, int64_t timeMs, int32_t amount,
                                           int32_t winStatus) {
    actions_.push_back({type, timeMs, amount, winStatus});
}

std::unique_ptr<RewardedVideoAd> SimulatedAdProvider::createRewardVideoAd(int32_t spaceId) {
    lastSpaceId_ = spaceId;
    return std::make_unique<Ad>(*this);
}

double SimulatedAdProvider::showingSecondsLeft() const {
    // With an end at 12 and the clock at 9.5 this gives 2.5.
    return showEnds_ < 0 ? -1 : showEnds_ - scheduler_.now();
}

}  // namespace kelvora
