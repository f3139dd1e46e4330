/*
 * Sorts the monster codex into ten pages, shows one entry in detail and raises its level from the
 * experience it has gathered. RefreshTuJianPanel binds a page to its monster ids and stores the
 * drawn cells; XiangQing turns a pressed cell into an id, and ChaKanTuJianXiangQing remembers that
 * id for FillXiangQing and TuJianShengJi. Entries are looked up by id in the player record at each
 * use, so the page lists served to the window show current values even between page refreshes.
 */
#include "progression/TuJian.h"

#include <fmt/format.h>

#include "combat/Maps.h"
#include "core/json/ViewJson.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/tutorial/TutorialManager.h"
#include "progression/ProgressionContext.h"

namespace kelvora {
namespace {

std::string Icon(int32_t id) {
    return "icon/" + std::to_string(id);
}

// The experience the next level takes grows with the level: a base of 50 needs 50 at level 0 and
// 150 at level 2.
float NeedFor(const MonsterData& e) {
    return e.meiJiShuLianDuNeedKillCnt * static_cast<float>(e.shuLianDuLv + 1);
}

nlohmann::json CellJson(const TuJianShuJu& c) {
    return {{"index", c.index},         {"id", c.id},         {"tuPian", c.tuPian},
            {"waiKuang", c.waiKuang},   {"lvText", c.lvText}, {"zheZhao", c.zheZhao},
            {"clickable", c.clickable}, {"upLv", c.upLv}};
}

}  // namespace

// Without the cells, which the page's list serves: the view is read after
// every press and a few times a second while shown.

void TuJianPackageScroll::Init(const TuJianMap& codex) {
    // Rebuilds the list from nothing, so a repeated call adds no duplicates. Page 3 takes Ids
    // 1030001 to 1040000 and page 4 starts at 1040001, so no entry falls on two pages.
    tuJianList_.clear();
    for (const auto& [id, entry] : codex) {
        if (entry.Id >= firstId() && entry.Id <= lastId()) {
            tuJianList_.push_back(id);
        }
    }
}

TuJianShuJu TuJianPackageScroll::InitImg(int32_t index, const MonsterData& e) {
    TuJianShuJu cell;
    cell.index = index;
    cell.id = e.Id;
    cell.tuPian = Icon(e.Id);
    cell.waiKuang = Icon(e.waiKuangId);
    cell.lvText = "Lv:" + std::to_string(e.shuLianDuLv);
    // One kill unlocks an entry; the mask and the press follow from that alone.
    const bool unlocked = e.killCnt > 0;
    cell.zheZhao = !unlocked;
    cell.clickable = unlocked;
    // The marker uses ≥ while the level-up needs more than the need: at
    // exactly the need the marker shows and the level-up still refuses.
    cell.upLv =
        e.shuLianDuExp >= NeedFor(e) && e.maxShuLianDuLv > static_cast<float>(e.shuLianDuLv);
    return cell;
}

TuJianShuJu TuJianPackageScroll::ProvideData(const TuJianMap& codex, int32_t idx) const {
    // A position outside the list throws std::out_of_range, a negative one too, since the cast
    // makes it huge. An id the codex does not hold gives a default cell, masked and not clickable.
    const int32_t id = tuJianList_.at(static_cast<size_t>(idx));
    const MonsterData* e = codex.find(id);
    return e != nullptr ? InitImg(idx, *e) : TuJianShuJu{};
}

TuJian::TuJian(Scene& scene) : Controller(scene) {
    // Page n sits at pages_[n - 1]. The pages are built before the list callbacks that index them.
    for (int32_t n = 1; n <= kPages; ++n) {
        pages_.emplace_back(n);
    }
    ActionRegistry& actions = scene.actions();
    actions.add("TuJian.OnEnable", [this](const ActionArgs&) { OnEnable(); });
    actions.add("TuJian.RefreshTuJianPanel", [this](const ActionArgs& args) {
        const int x = ActionRegistry::argInt(args, 0);
        // A bad page number from an action is reported as an error, whereas RefreshTuJianPanel
        // itself ignores it.
        if (x < 1 || x > kPages) {
            throw ActionError("codex page " + std::to_string(x) + " is not 1 … 10");
        }
        RefreshTuJianPanel(x);
    });
    actions.add("TuJian.ChaKanTuJianXiangQing", [this](const ActionArgs& args) {
        ChaKanTuJianXiangQing(ActionRegistry::argInt(args, 0));
    });
    // Takes a cell position on the page shown; the action above takes a monster id.
    actions.add("TuJianShuJu.XiangQing",
                [this](const ActionArgs& args) { XiangQing(ActionRegistry::argInt(args, 0)); });
    actions.add("TuJian.TuJianShengJi", [this](const ActionArgs&) { TuJianShengJi(); });
    actions.addPanel("TuJian", [this] { return viewToJson(view_); });
    // Each page as bound at its last Init, each cell drawn from its entry now.
    for (int32_t n = 1; n <= kPages; ++n) {
        // Captured by value, so each list keeps its own page after the loop moves on.
        const auto page = static_cast<size_t>(n - 1);
        actions.addList("TuJian." + std::to_string(n),
                        {[this, page] { return pages_[page].totalCount(); },
                         [this, page](int32_t i) {
                             return CellJson(pages_[page].ProvideData(
                                 GamePlayer(this->scene()).playerTuJianData, i));
                         },
                         ActionRegistry::columnsOf(CellJson(TuJianShuJu{}))});
    }
}

void TuJian::OnEnable() {
    PlayerSaveData& player = GamePlayer(scene());
    if (!started_) {
        started_ = true;
        StartTutorialOnce(scene(), player.xinShouJiaoChengData.tuJianJieMianJiaoCheng,
                          "图鉴界面教程");
    }
    view_.visible = true;
    // Looked up at each opening; without a Maps controller the tabs get empty names.
    const Maps* maps = scene().find<Maps>();
    for (size_t i = 0; i < view_.tuJianQieHuan.size(); ++i) {
        const int map = static_cast<int>(i) + 1;
        view_.tuJianQieHuan[i] = player.diTuData.mapJiLu.get(map, 1, 1);
        // Page i + 1 holds the monsters of tower i + 1, so the tab takes its name.
        view_.tuJianQieHuanText[i] = maps != nullptr ? maps->MapName(map) : std::string();
    }
}

void TuJian::RefreshTuJianPanel(int32_t x) {
    // Also covers a level-up before a page was chosen: curX is still 0 then, and the refresh does
    // nothing.
    if (x < 1 || x > kPages) {
        return;
    }
    view_.curX = x;
    const TuJianMap& codex = GamePlayer(scene()).playerTuJianData;
    TuJianPackageScroll& page = pages_[static_cast<size_t>(x - 1)];
    // The ids are bound first and the cells drawn from them in the same order, so a cell's
    // position means the same in the list and in view_.cells.
    page.Init(codex);
    view_.cells.clear();
    for (int32_t i = 0; i < page.totalCount(); ++i) {
        view_.cells.push_back(page.ProvideData(codex, i));
    }
    // The codex panel's sub-panels close with a page switch.
    scene().info("关闭GO");
}

MonsterData* TuJian::entry() {
    // Null while no detail view has been opened, or when the codex has no entry under the
    // remembered id.
    return dataId_ ? GamePlayer(scene()).playerTuJianData.find(*dataId_) : nullptr;
}

void TuJian::XiangQing(int32_t cellIndex) {
    if (cellIndex < 0 || static_cast<size_t>(cellIndex) >= view_.cells.size()) {
        return;
    }
    const TuJianShuJu& cell = view_.cells[static_cast<size_t>(cellIndex)];
    // The lock is checked here, on the cell as last drawn; ChaKanTuJianXiangQing opens whatever id
    // the codex holds.
    if (cell.clickable) {
        ChaKanTuJianXiangQing(cell.id);
    }
}

void TuJian::ChaKanTuJianXiangQing(int32_t monsterId) {
    PlayerSaveData& player = GamePlayer(scene());
    if (player.playerTuJianData.find(monsterId) == nullptr) {
        return;
    }
    StartTutorialOnce(scene(), player.xinShouJiaoChengData.tuJianXiangQingJieMianJiaoCheng,
                      "图鉴详情界面教程");
    GameClickSound(scene());
    view_.xiangQing.visible = true;
    // Has to be set before FillXiangQing, which finds its entry through it.
    dataId_ = monsterId;
    FillXiangQing();
}

void TuJian::FillXiangQing() {
    const MonsterData* e = entry();
    if (e == nullptr) {
        return;
    }
    TuJianXiangQingView& x = view_.xiangQing;
    x.tuPian = Icon(e->Id);
    x.waiKuang = Icon(e->waiKuangId);
    x.nameText = e->name;
    x.pinZhiText = PinZhiText(static_cast<float>(e->pinZhi));
    x.lvText = "Lv:" + std::to_string(e->shuLianDuLv);
    const std::string kind = ZengFuText(static_cast<float>(e->shuLianDuZengFuId));
    // Below the top level the slider shows progress: 90 experience of 150 needed gives 0.6. At the
    // top there is no next need, so it is simply full.
    if (e->maxShuLianDuLv > static_cast<float>(e->shuLianDuLv)) {
        const float need = NeedFor(*e);
        x.sliderValue = e->shuLianDuExp / need;
        x.sliderText = fmt::format("{} / {}", Trunc64(e->shuLianDuExp), Trunc64(need));
        // What the level-up button gives, and whether it will (strictly more).
        const float next = e->meiJiZengFuValue * static_cast<float>(e->shuLianDuLv + 1) * 100;
        x.nextText = "下一级：" + kind + "+" + FloatText(next) + "%";
        x.shengJiReady = e->shuLianDuExp > need;
    } else {
        x.sliderValue = 1;
        x.sliderText = "已达满级熟练度";
        x.nextText = "已达等级上限";
        x.shengJiReady = false;
    }
    x.killCntText = "击杀数量:" + FloatText(e->killCnt);
    // The amplification already earned: 0.01 a level at level 5 gives 5, and level 0 gives 0.
    const float zengFu = e->meiJiZengFuValue * static_cast<float>(e->shuLianDuLv) * 100;
    x.zengFuText = kind + "+" + FloatText(zengFu) + "%";
}

void TuJian::TuJianShengJi() {
    GameClickSound(scene());
    MonsterData* e = entry();
    if (e == nullptr) {
        return;
    }
    const int32_t level = e->shuLianDuLv;
    if (e->maxShuLianDuLv <= static_cast<float>(level)) {
        GameTip(scene(), "已达等级上限");
        return;
    }
    const float need = e->meiJiShuLianDuNeedKillCnt * static_cast<float>(level + 1);
    // One press gives at most one level and the rest of the experience stays. With a base of 50 at
    // level 2 the need is 150: 160 leaves 10 towards the next 200, while exactly 150 is refused.
    if (e->shuLianDuExp > need) {
        e->shuLianDuExp -= need;
        e->shuLianDuLv = level + 1;
        GameTip(scene(), "图鉴升级成功");
    } else {
        GameTip(scene(), "熟练度不足无法升级");
    }
    // No save request: the periodic save keeps the new level.
    FillXiangQing();
    // Redraws the stored cells, whose level text and marker would otherwise stay at the old level.
    RefreshTuJianPanel(view_.curX);
}

std::string TuJian::PinZhiText(float x) {
    // The cast drops the fraction, so 2.9 counts as 2.
    switch (static_cast<int>(x)) {
        case 0:
            return "<color=#878787>普通怪物</color>";
        case 1:
            return "<color=#FFFFFF>稀有怪物</color>";
        case 2:
            return "<color=#85FF64>精英怪物</color>";
        case 3:
            return "<color=#64BCFF>Boss怪物</color>";
        default:
            return "未知怪物";
    }
}

std::string TuJian::ZengFuText(float x) {
    // Ids 2001 to 2004 map to cases 0 to 3: 2003 - 2001 = 2 gives the third name.
    switch (static_cast<int>(x) - 2001) {
        case 0:
            return "力量增幅";
        case 1:
            return "智力增幅";
        case 2:
            return "体质增幅";
        case 3:
            return "敏捷增幅";
        default:
            return "未知增幅";
    }
}

}  // namespace kelvora
