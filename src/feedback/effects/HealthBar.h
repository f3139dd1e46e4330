#pragma once

namespace kelvora {

// One health bar (XueTiaoHuanChong): the fill shows current health, and a
// second fill behind it trails down to it so recent damage stays visible for
// a moment. The window calls tick() once per frame and draws both fills.
class XueTiaoHuanChong {
  public:
    // Sets the bar and restarts the trail. The trail's first step runs at
    // once with the frame time of the frame the update arrives in.
    void UpdateHealthBar(float curHp, float MaxHp, float buffTime);
    // One frame of scaled seconds: advances a running trail.
    void tick(float dt);

    float fill() const { return fill_; }
    float trailFill() const { return trailFill_; }
    bool trailing() const { return running_; }

  private:
    void trailStep(float dt);

    float curHP_ = 0;
    float maxHP_ = 0;
    float buffTime_ = 0;
    float fill_ = 1;
    float trailFill_ = 1;
    bool running_ = false;
    float effectLength_ = 0;
    float elapsed_ = 0;
    float lastDt_ = 0;
};

}  // namespace kelvora
