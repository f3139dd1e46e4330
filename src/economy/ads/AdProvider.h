#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelvora {

// The privacy answers the game gives the advertising SDK.
struct AdPrivacy {
    bool canUseLocation = false;
    bool canUsePhoneState = true;
    std::string devImei;  // given as empty
    bool canUseWifiState = true;
    bool canWriteExternalStorage = true;
    bool provideOaid = false;
    bool alist = true;
    bool canUseAndroidId = true;
    bool provideCustomUser = false;
};

// What the advertising SDK is started with. The media key is a secret:
// never log it.
struct AdSdkConfig {
    int64_t mediaId = 0;
    std::string mediaName;
    std::string mediaKey;
    std::string mediaVersion = "1";
    std::string channel;
    std::string clientId;
    bool enableDebugLog = false;
    bool shakeEnabled = false;
    AdPrivacy privacy;
};

// Load side of a rewarded video.
class AdLoadListener {
  public:
    virtual ~AdLoadListener() = default;
    virtual void OnRewardVideoAdLoad() = 0;
    virtual void OnRewardVideoCached() = 0;
    virtual void OnRewardVideoError(int32_t /*code*/, const std::string& /*message*/) {}
};

// Show side of a rewarded video.
class AdInteractionListener {
  public:
    virtual ~AdInteractionListener() = default;
    virtual void OnAdShow() {}
    virtual void OnAdVideoComplete() {}
    virtual void OnAdClose() = 0;
};

class RewardedVideoAd {
  public:
    virtual ~RewardedVideoAd() = default;
    virtual void load(AdLoadListener* listener) = 0;
    virtual void setInteractionListener(AdInteractionListener* listener) = 0;
    virtual void show() = 0;
    virtual void dispose() = 0;
};

// The advertising platform. Callbacks run on the main thread on a later
// frame. Listeners must outlive the ad objects they are registered with.
class AdProvider {
  public:
    virtual ~AdProvider() = default;
    virtual void init(const AdSdkConfig& config, std::function<void(bool ok)> done) = 0;
    virtual bool initialized() const = 0;
    // Whether the platform needs the build's ad settings (a real SDK does).
    virtual bool needsSettings() const { return true; }
    virtual void requestPermissionIfNecessary() {}
    virtual void reportUserAction(int32_t type, int64_t timeMs, int32_t amount,
                                  int32_t winStatus) = 0;
    virtual std::unique_ptr<RewardedVideoAd> createRewardVideoAd(int32_t spaceId) = 0;
};

}  // namespace kelvora
