#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/ads/AdProvider.h"

namespace kelvora {

class Scheduler;

// The ad platform of builds without an advertising SDK (the simulator, the
// tests, the desktop window): a load finishes on the next frame, and
// "showing" a video is a countdown of `kShowSeconds` game seconds that the
// window draws, after which the ad closes.
class SimulatedAdProvider final : public AdProvider {
  public:
    static constexpr double kShowSeconds = 5;

    // A simulated platform needs no identity; `needsSettings` makes it act
    // like a real one that does (tests of the unconfigured build).
    explicit SimulatedAdProvider(Scheduler& scheduler, bool needsSettings = false);
    ~SimulatedAdProvider() override;

    void init(const AdSdkConfig& config, std::function<void(bool ok)> done) override;
    bool initialized() const override { return initialized_; }
    bool needsSettings() const override { return needsSettings_; }
    void reportUserAction(int32_t type, int64_t timeMs, int32_t amount, int32_t winStatus) override;
    std::unique_ptr<RewardedVideoAd> createRewardVideoAd(int32_t spaceId) override;

    // Script the next loads to fail (tests and QA).
    void failNextLoads(int count) { failLoads_ = count; }
    // Seconds left of the video on screen, or a negative value when none is.
    double showingSecondsLeft() const;

    struct UserAction {
        int32_t type;
        int64_t timeMs;
        int32_t amount;
        int32_t winStatus;
    };
    const std::vector<UserAction>& userActions() const { return actions_; }
    int32_t lastSpaceId() const { return lastSpaceId_; }
    int loadsStarted() const { return loads_; }

  private:
    class Ad;
    friend class Ad;
    Scheduler& scheduler_;
    bool needsSettings_;
    bool initialized_ = false;
    int failLoads_ = 0;
    int loads_ = 0;
    int32_t lastSpaceId_ = 0;
    double showEnds_ = -1;
    std::vector<UserAction> actions_;
    // Scheduled callbacks check this so none fires after the provider is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kelvora
