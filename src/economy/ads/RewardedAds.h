#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "economy/ads/AdProvider.h"
#include "engine/Controller.h"

namespace kelvora {

struct BuildSettings;

// Configures and starts the advertising platform when the main scene
// starts. The platform is the scene's AdProvider service and the settings
// its BuildSettings; with either missing, or a setting unset, rewarded
// videos report themselves unavailable and nothing is started.
class AdsInitializer : public Controller {
  public:
    explicit AdsInitializer(Scene& scene);
    void Start() override;
    void init();
    bool available() const { return available_; }

  private:
    bool available_ = false;
};

struct RewardedAdsView {
    bool playAdsButtonInteractable = false;
    bool hasAd = false;
};

// Loads, shows and rewards the rewarded videos: 60 gold and 1 contribution
// per closed video while today's count lasts; the no-ads privilege pays at
// once without showing.
class RewardedAdsButton : public Controller, AdLoadListener, AdInteractionListener {
  public:
    explicit RewardedAdsButton(Scene& scene);
    ~RewardedAdsButton() override;

    void LoadRewardVideoAd();
    void PlayRewardVideoAd();
    void getAdsReward();

    const RewardedAdsView& view() const { return view_; }
    nlohmann::json PanelJson() const;

  private:
    void OnRewardVideoAdLoad() override;
    void OnRewardVideoCached() override;
    void OnAdClose() override;
    void StartLoad();
    void WaitForInit();
    AdProvider* Provider() const;

    RewardedAdsView view_;
    std::unique_ptr<RewardedVideoAd> _tapRewardAd;
    int32_t _adId = 0;
    bool waitingForInit_ = false;
};

}  // namespace kelvora
