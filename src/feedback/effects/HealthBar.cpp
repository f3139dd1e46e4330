/*
 * Tracks a health bar's fill and a second fill that trails behind it, closing the gap linearly
 * over buffTime_ as tick() is called.
 */
#include "feedback/effects/HealthBar.h"

#include <algorithm>

namespace kelvora {

void XueTiaoHuanChong::UpdateHealthBar(float curHp, float MaxHp, float buffTime) {
    curHP_ = curHp;
    maxHP_ = MaxHp;
    buffTime_ = buffTime;
    // A fighter without health (max 0) shows an empty bar rather than NaN.
    fill_ = MaxHp > 0 ? std::clamp(curHp / MaxHp, 0.0F, 1.0F) : 0.0F;
    if (curHp == MaxHp) {
        trailFill_ = fill_;
    }
    effectLength_ = trailFill_ - fill_;
    elapsed_ = 0;
    running_ = true;
    trailStep(lastDt_);
}

void XueTiaoHuanChong::tick(float dt) {
    lastDt_ = dt;
    if (running_) {
        trailStep(dt);
    }
}

void XueTiaoHuanChong::trailStep(float dt) {
    // A buffTime_ of 0 ends here, before the division below.
    if (!(elapsed_ < buffTime_ && effectLength_ != 0)) {
        trailFill_ = fill_;
        running_ = false;
        return;
    }
    elapsed_ += dt;
    const float t = std::clamp(elapsed_ / buffTime_, 0.0F, 1.0F);
    const float a = fill_ + effectLength_;
    // From 1.0 towards 0.6, half the time gives 0.8.
    trailFill_ = a + (fill_ - a) * t;
}

}  // namespace kelvora
