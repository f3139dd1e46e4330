#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "buffs/BuffManager.h"
#include "engine/Controller.h"
#include "engine/SceneObject.h"

namespace kelvora {

struct FrameColor {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    bool operator==(const FrameColor&) const = default;
};

// What one icon of the hero's buff row shows; the window draws it.
struct BuffIconView {
    std::string iconPath;
    FrameColor frame;
    bool showLevel = false;  // only buffs that can stack show their level
    std::string levelText;
    bool showMask = false;  // only buffs with a time scale show the mask
    // Share of the current level's duration that has passed: 0 fresh, 1 about
    // to expire.
    float maskFill = 0;
    bool operator==(const BuffIconView&) const = default;
};

// The frame colour of a buff kind: white neutral, red harmful, green helpful.
FrameColor BuffFrameColor(BuffType type);

// One icon following its buff every frame until the buff's level is 0.
class UI_BuffItem {
  public:
    void Initialize(BuffPtr buff);
    // False once the buff has ended: the row then returns the icon to its
    // pool.
    bool Update();
    void Clear();
    const BuffIconView& View() const { return view_; }
    const BuffPtr& TargetBuff() const { return m_TargetBuff; }

  private:
    void Refresh();

    BuffIconView view_;
    BuffPtr m_TargetBuff;
    bool m_Initialized = false;
    bool m_NeedNumber = false;
    bool m_NeedLine = false;
};

// The row of icons under the hero: observes the hero's buffs from creation
// on, takes an icon from its pool for each and lets icons follow their buffs
// every frame. Its texts are the panel "ShowBuff".
class ShowBuff : public Controller {
  public:
    static constexpr size_t kPoolCapacity = 100;
    static constexpr size_t kPoolMaxSize = 10000;

    ShowBuff(Scene& scene, SceneObjectPtr hero);
    ~ShowBuff() override;

    void Update(float dt) override;

    void BuffListener(const BuffPtr& newBuff);
    void ShowBuffCore(const BuffPtr& buff);

    // The shown icons, in row order.
    std::vector<BuffIconView> Icons() const;
    nlohmann::json PanelJson() const;
    size_t IdleIcons() const { return m_Pool.size(); }

  private:
    std::unique_ptr<UI_BuffItem> Get();
    void Release(std::unique_ptr<UI_BuffItem> item);

    SceneObjectRef m_Hero;
    BuffListenerPtr listener_;
    std::vector<std::unique_ptr<UI_BuffItem>> m_Buffs;
    std::vector<std::unique_ptr<UI_BuffItem>> m_Pool;
};

}  // namespace kelvora
