/*
 * Keeps a buff's numbers in range as they are set and binds the buff to its owner and provider.
 * Levels and demotion are clamped against the maximum level of the moment, so SetMaxLevel has to
 * come first; lowering it later does not touch values already stored.
 */
#include "buffs/BuffBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvora {

namespace {

// A NaN would never count down to 0, so the buff would never expire.
float clampDuration(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, 0.0F, std::numeric_limits<float>::max());
}

}  // namespace

void BuffBase::SetTimeScale(float value) {
    timeScale_ = std::isnan(value) ? 0 : std::clamp(value, 0.0F, 10.0F);
}

void BuffBase::SetCurrentLevel(int32_t value) {
    const int32_t old = currentLevel_;
    // The hook gets the change after clamping: at level 4 of 5, asking for 9 reports 1. During the
    // hook CurrentLevel still returns the old level.
    const int32_t change = std::clamp(value, 0, maxLevel_) - old;
    OnLevelChange(change);
    currentLevel_ = old + change;
}

void BuffBase::SetResidualDuration(float value) {
    residualDuration_ = clampDuration(value);
}

void BuffBase::SetMaxDuration(float value) {
    maxDuration_ = clampDuration(value);
}

void BuffBase::SetMaxLevel(int32_t value) {
    maxLevel_ = value < 2 ? 1 : value;
}

void BuffBase::SetDemotion(int32_t value) {
    demotion_ = std::clamp(value, 0, maxLevel_);
}

void BuffBase::Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                          std::optional<std::string> providerName, int32_t x) {
    if (initialized_) {
        throw BuffError("不能对已经初始化的buff再次初始化");
    }
    // Checked before the first assignment, so a call that throws here leaves the buff unbound.
    if (!owner || owner->destroyed() || !provider || provider->destroyed() || !providerName) {
        throw BuffError("初始化值不能为空");
    }
    owner_ = owner;
    provider_ = provider;
    providerName_ = std::move(*providerName);
    providerKey_ = ProviderKey(providerName_);
    x_ = x;
    initialized_ = true;
}

}  // namespace kelvora
