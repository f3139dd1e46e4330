/*
 * Starts the ad platform with the scene, then runs a rewarded video through load, show, close and
 * payout. AdsInitializer hands the build settings to the scene's AdProvider; RewardedAdsButton
 * looks up the same provider on each use and waits for its initialization before loading. The
 * button registers itself as listener for both sides of the ad, so the callbacks drive the view
 * flags that PanelJson reports. Each payout goes through getAdsReward, which holds the daily
 * limit.
 */
#include "economy/ads/RewardedAds.h"

#include <optional>

#include <fmt/format.h>

#include "attributes/BonusSources.h"
#include "core/json/ViewJson.h"
#include "economy/EconomyContext.h"
#include "economy/ads/SimulatedAdProvider.h"
#include "economy/platform/BuildSettings.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

}  // namespace

AdsInitializer::AdsInitializer(Scene& scene) : Controller(scene) {}

void AdsInitializer::Start() {
    init();
}

void AdsInitializer::init() {
    Scene& s = scene();
    AdProvider* provider = s.find<AdProvider>();
    const BuildSettings* settings = s.find<const BuildSettings>();
    if (provider == nullptr) {
        s.log(LogLevel::Warning, "rewarded videos unavailable: no ad platform in this build");
        return;
    }
    // Empty settings stand in when the scene has none, so a platform that requires them reports
    // the unset names, while one that doesn't starts with a media id of 0 and empty strings.
    const BuildSettings none;
    const BuildSettings& build = settings != nullptr ? *settings : none;
    if (provider->needsSettings()) {
        if (const auto missing = build.missingForAds(); !missing.empty()) {
            s.log(LogLevel::Warning,
                  fmt::format("rewarded videos unavailable: unset {}", fmt::join(missing, ", ")));
            return;
        }
    }
    AdSdkConfig config;
    config.mediaId = build.adMediaId.value_or(0);
    config.mediaName = build.adMediaName;
    config.mediaKey = build.adMediaKey;
    config.channel = build.adChannel;
    config.clientId = build.storeClientId;
    provider->init(config, [](bool) {});
    // Means that init was called, not that it succeeded: the result is dropped, and the button
    // asks initialized() itself.
    available_ = true;
    // Ticks are 100 ns, so 10,000 make a millisecond: 20,000 ticks past the Unix epoch give 2.
    const int64_t nowMs = (s.host().utcNow().ticks() - kUnixEpochTicks) / 10'000;
    // Sends three reports: type 0 with amount 0 and status 0, type 1 with 1000 and 1, type 2 with
    // 2000 and 0.
    for (int32_t t = 0; t < 3; ++t) {
        provider->reportUserAction(t, nowMs, t * 1000, t == 2 ? 0 : t);
    }
}

RewardedAdsButton::RewardedAdsButton(Scene& scene) : Controller(scene) {
    if (const auto* settings = scene.find<const BuildSettings>();
        settings != nullptr && settings->adSpaceId) {
        // Stays 0 when the settings or the space id are absent.
        _adId = *settings->adSpaceId;
    }
    ActionRegistry& a = scene.actions();
    a.add("RewardedAdsButton.LoadRewardVideoAd",
          [this](const ActionArgs&) { LoadRewardVideoAd(); });
    a.add("RewardedAdsButton.PlayRewardVideoAd",
          [this](const ActionArgs&) { PlayRewardVideoAd(); });
    // The reward of a watched video, for testers without an ad network.
    a.add("RewardedAdsButton.getAdsReward", [this](const ActionArgs&) { getAdsReward(); });
    a.addPanel("RewardedAdsButton", [this] { return PanelJson(); });
}

RewardedAdsButton::~RewardedAdsButton() {
    // The ad holds this object as a raw listener pointer, so it is disposed before the members go.
    if (_tapRewardAd) {
        _tapRewardAd->dispose();
    }
}

AdProvider* RewardedAdsButton::Provider() const {
    return scene().find<AdProvider>();
}

void RewardedAdsButton::LoadRewardVideoAd() {
    scene().info("点击加载按钮");
    AdProvider* provider = Provider();
    if (provider != nullptr && provider->initialized()) {
        StartLoad();
        return;
    }
    scene().info("未初始化");
    // One waiter is enough however often the button is pressed.
    if (waitingForInit_) {
        return;
    }
    waitingForInit_ = true;
    scene().scheduler().nextFrame([this] { WaitForInit(); });
}

// Checks once a frame and queues itself again until the platform reports ready. The waiting flag
// is cleared just before the load, so a later press can start a new wait if needed.
void RewardedAdsButton::WaitForInit() {
    AdProvider* provider = Provider();
    if (provider != nullptr && provider->initialized()) {
        waitingForInit_ = false;
        StartLoad();
        return;
    }
    scene().scheduler().nextFrame([this] { WaitForInit(); });
}

void RewardedAdsButton::StartLoad() {
    AdProvider* provider = Provider();
    if (provider == nullptr) {
        return;
    }
    // One ad is held at a time; the old one is disposed before its successor is created.
    if (_tapRewardAd) {
        _tapRewardAd->dispose();
        _tapRewardAd.reset();
    }
    _tapRewardAd = provider->createRewardVideoAd(_adId);
    // Set as soon as the ad object exists; the play button waits for OnRewardVideoAdLoad.
    view_.hasAd = true;
    _tapRewardAd->load(this);
}

void RewardedAdsButton::OnRewardVideoAdLoad() {
    view_.playAdsButtonInteractable = true;
    scene().info("获取广告成功，可以展示广告");
}

void RewardedAdsButton::OnRewardVideoCached() {
    scene().info("激励视频被 Cache 完毕");
}

void RewardedAdsButton::PlayRewardVideoAd() {
    AdProvider* provider = Provider();
    if (provider != nullptr) {
        provider->requestPermissionIfNecessary();
    }
    scene().info("点击播放按钮");
    if (provider == nullptr || !provider->initialized()) {
        scene().info("未初始化");
        return;
    }
    // A press without an ad starts a load instead; the video has to be asked for again.
    if (!_tapRewardAd) {
        scene().error("没有加载激励视频，无法播放");
        LoadRewardVideoAd();
        return;
    }
    _tapRewardAd->setInteractionListener(this);
    // The privilege skips the showing, not the checks above: an initialized platform and an ad
    // object are still needed. The ad stays in place, so the next press can pay again while the
    // daily count lasts.
    if (GamePlayer(scene()).playerShenMiLiLiangData.KaLeiData.isNoAds) {
        getAdsReward();
        return;
    }
    _tapRewardAd->show();
    // Off until the load that OnAdClose starts has finished.
    view_.playAdsButtonInteractable = false;
}

void RewardedAdsButton::OnAdClose() {
    getAdsReward();
    LoadRewardVideoAd();
}

void RewardedAdsButton::getAdsReward() {
    PlayerSaveData& player = GamePlayer(scene());
    // Checked here rather than at play time, so closed videos, the no-ads path and the tester
    // action all draw on the same count.
    if (player.meiRiRenWuData.guangGaoCnt <= 0) {
        GameTip(scene(), "今日已达次数上限");
        return;
    }
    player.yongJiuZiYuanData.jinBi += 60;
    player.playerShenMiLiLiangData.gongXianDengJiData.contribute += 1;
    // Follows the contribution change it depends on; the save request comes last, after the count
    // has dropped too.
    RefreshContributeAdd(scene());
    player.meiRiRenWuData.guangGaoCnt -= 1;
    GameTip(scene(), "获得60金币,1点贡献");
    RequestSave(scene());
}

namespace {

struct AdsPanel {
    bool playAdsButtonInteractable = false;
    bool hasAd = false;
    int32_t guangGaoCnt = 0;
    bool canPlay = false;
    std::string playBlockedText;
    std::optional<double> showingSecondsLeft;
    static constexpr auto fields() {
        return std::make_tuple(
            field("playAdsButtonInteractable", &AdsPanel::playAdsButtonInteractable),
            field("hasAd", &AdsPanel::hasAd), field("guangGaoCnt", &AdsPanel::guangGaoCnt),
            field("canPlay", &AdsPanel::canPlay),
            field("playBlockedText", &AdsPanel::playBlockedText),
            field("showingSecondsLeft", &AdsPanel::showingSecondsLeft));
    }
};

}  // namespace

nlohmann::json RewardedAdsButton::PanelJson() const {
    const int32_t left = GamePlayer(scene()).meiRiRenWuData.guangGaoCnt;
    // With none left a whole video would play only to be refused: the
    // window offers none and says why.
    AdsPanel panel{view_.playAdsButtonInteractable,
                   view_.hasAd,
                   left,
                   view_.playAdsButtonInteractable && left > 0,
                   left > 0 ? "" : "今日次数已用完，明天再来",
                   std::nullopt};
    // The simulated video is a countdown the window draws.
    if (const auto* simulated = dynamic_cast<const SimulatedAdProvider*>(Provider())) {
        // Negative while no video is showing; the field stays empty on other platforms.
        panel.showingSecondsLeft = simulated->showingSecondsLeft();
    }
    return viewToJson(panel);
}

}  // namespace kelvora
