/*
 * Shows the hero's buffs as a row of icons and hands that row to the window as JSON. The
 * constructor takes in the buffs the hero already carries and listens for later ones, and each
 * buff gets an item that holds it and a view of it. Update refreshes the views and drops items
 * whose buff has reached level 0, returning them to a pool for reuse. Icons and PanelJson read
 * only the stored views, so they show the state of the last refresh.
 */
#include "buffs/ShowBuff.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/json/ViewJson.h"
#include "engine/Scene.h"

namespace kelvora {

FrameColor BuffFrameColor(BuffType type) {
    switch (type) {
        case BuffType::Debuff:
            return {1, 0, 0, 1};
        case BuffType::Buff:
            return {0, 1, 0, 1};
        case BuffType::None:
            break;
    }
    return {1, 1, 1, 1};
}

// Needs a non-null buff. Items come back from the pool, so the view is reset first. Whether the
// level and the mask show is decided once here; a later change of MaxLevel or TimeScale does not
// alter it.
void UI_BuffItem::Initialize(BuffPtr buff) {
    m_TargetBuff = std::move(buff);
    view_ = {};
    view_.iconPath = m_TargetBuff->IconPath();
    m_NeedNumber = m_TargetBuff->MaxLevel() > 1;
    m_NeedLine = m_TargetBuff->TimeScale() > 0;
    view_.showLevel = m_NeedNumber;
    view_.showMask = m_NeedLine;
    view_.frame = BuffFrameColor(m_TargetBuff->GetBuffType());
    m_Initialized = true;
    Refresh();
}

void UI_BuffItem::Refresh() {
    if (m_NeedLine) {
        // The mask grows as time runs out: with a maximum of 3 and 0.75 left, the fill is 1 - 0.25
        // = 0.75.
        const float max = m_TargetBuff->MaxDuration();
        // A level without duration is always about to expire.
        view_.maskFill = max > 0 ? 1 - m_TargetBuff->ResidualDuration() / max : 1;
    }
    if (m_NeedNumber) {
        view_.levelText = std::to_string(m_TargetBuff->CurrentLevel());
    }
}

// Returns false once the level is 0, which tells the row to drop the item. An item without a buff
// returns true before the pointer is touched.
bool UI_BuffItem::Update() {
    if (!m_Initialized) {
        return true;
    }
    Refresh();
    return m_TargetBuff->CurrentLevel() != 0;
}

void UI_BuffItem::Clear() {
    m_TargetBuff.reset();
    m_Initialized = false;
}

ShowBuff::ShowBuff(Scene& scene, SceneObjectPtr hero) : Controller(scene), m_Hero(hero) {
    m_Buffs.reserve(kPoolCapacity);
    m_Pool.reserve(kPoolCapacity);
    // The pointer is kept because the registry tells listeners apart by identity. The lambda
    // captures this, so the destructor has to deregister it.
    listener_ = std::make_shared<const kelvora::BuffListener>(
        [this](const BuffPtr& newBuff) { BuffListener(newBuff); });
    for (const BuffPtr& buff : scene.get<BuffManager>().StartObserving(hero, listener_)) {
        ShowBuffCore(buff);
    }
    scene.actions().addPanel("ShowBuff", [this] { return PanelJson(); });
}

ShowBuff::~ShowBuff() {
    // The row goes with the scene; a hero that is gone can get no more buffs.
    if (const SceneObjectPtr hero = m_Hero.lock()) {
        if (BuffManager* buffs = scene().find<BuffManager>()) {
            buffs->StopObsveving(hero, listener_);
        }
    }
}

void ShowBuff::BuffListener(const BuffPtr& newBuff) {
    ShowBuffCore(newBuff);
}

void ShowBuff::ShowBuffCore(const BuffPtr& buff) {
    std::unique_ptr<UI_BuffItem> item = Get();
    item->Initialize(buff);
    m_Buffs.push_back(std::move(item));
}

void ShowBuff::Update(float /*dt*/) {
    // The index advances only past items that stay. If the second of three ends, the third moves
    // to index 1 and is looked at next, and the order of the row is kept.
    for (size_t i = 0; i < m_Buffs.size();) {
        if (m_Buffs[i]->Update()) {
            ++i;
            continue;
        }
        std::unique_ptr<UI_BuffItem> done = std::move(m_Buffs[i]);
        m_Buffs.erase(m_Buffs.begin() + static_cast<std::ptrdiff_t>(i));
        Release(std::move(done));
    }
}

std::unique_ptr<UI_BuffItem> ShowBuff::Get() {
    if (m_Pool.empty()) {
        return std::make_unique<UI_BuffItem>();
    }
    std::unique_ptr<UI_BuffItem> item = std::move(m_Pool.back());
    m_Pool.pop_back();
    return item;
}

// Clearing first lets go of the buff, so a pooled item does not keep it alive. When the pool is
// full the item is destroyed on return.
void ShowBuff::Release(std::unique_ptr<UI_BuffItem> item) {
    item->Clear();
    if (m_Pool.size() < kPoolMaxSize) {
        m_Pool.push_back(std::move(item));
    }
}

std::vector<BuffIconView> ShowBuff::Icons() const {
    std::vector<BuffIconView> icons;
    icons.reserve(m_Buffs.size());
    for (const auto& item : m_Buffs) {
        icons.push_back(item->View());
    }
    return icons;
}

namespace {

// An icon as the window reads it: the level and the mask only where shown.
struct ShownIcon {
    std::string icon;
    std::array<float, 4> frame{};
    std::optional<std::string> level;
    std::optional<float> mask;
    static constexpr auto fields() {
        return std::make_tuple(field("icon", &ShownIcon::icon), field("frame", &ShownIcon::frame),
                               field("level", &ShownIcon::level), field("mask", &ShownIcon::mask));
    }
};

struct ShownIcons {
    std::vector<ShownIcon> icons;
    static constexpr auto fields() { return std::make_tuple(field("icons", &ShownIcons::icons)); }
};

}  // namespace

nlohmann::json ShowBuff::PanelJson() const {
    ShownIcons shown;
    for (const auto& item : m_Buffs) {
        const BuffIconView& view = item->View();
        ShownIcon& icon = shown.icons.emplace_back();
        icon.icon = view.iconPath;
        icon.frame = {view.frame.r, view.frame.g, view.frame.b, view.frame.a};
        if (view.showLevel) {
            icon.level = view.levelText;
        }
        if (view.showMask) {
            icon.mask = view.maskFill;
        }
    }
    return viewToJson(shown);
}

}  // namespace kelvora
