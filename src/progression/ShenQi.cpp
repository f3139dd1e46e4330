/*
 * Shows the artifacts a player owns, prices the next level of a chosen one and charges for it.
 * RefreshPanel copies the owned artifacts into list cells, while the detail view and the level-up
 * work on the player record itself. ChaKanShenQiXiangQing has to come before ShenQiShengJi: it
 * stores the chosen index and the two costs that the level-up then checks and takes. It runs again
 * after a level-up, so the stored costs follow the new level.
 */
#include "progression/ShenQi.h"

#include <limits>

#include <fmt/format.h>

#include "core/json/ViewJson.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/tutorial/TutorialManager.h"
#include "items/ItemText.h"
#include "progression/ProgressionContext.h"

namespace kelvora {
namespace {

std::string Icon(int32_t id) {
    return "icon/" + std::to_string(id);
}

// A base cost the row does not list cannot be paid: the level stays locked
// rather than coming free.
float BaseCost(const ShenQiData& data, size_t i) {
    // Infinity stays infinite when multiplied by level factors of 1 or more, so a finite holding
    // compares as less and ShenQiShengJi refuses.
    return i < data.shenQiShengJiNeedCaiLiao.size() ? data.shenQiShengJiNeedCaiLiao[i]
                                                    : std::numeric_limits<float>::infinity();
}

nlohmann::json CellJson(const ShenQiShuJu& c) {
    return {{"index", c.index},
            {"tuPian", c.tuPian},
            {"waiKuang", c.waiKuang},
            {"shenQiNameText", c.shenQiNameText},
            {"shenQiLvText", c.shenQiLvText},
            {"shenQiJianJieText", c.shenQiJianJieText}};
}

}  // namespace

// Copies the values into the cell, which keeps showing the artifact as it was at this call even if
// the record changes later.
ShenQiShuJu ShenQiPackageScroll::InitImg(int32_t index, const ShenQiData& data) {
    ShenQiShuJu cell;
    cell.index = index;
    cell.tuPian = Icon(data.shenQiId);
    cell.waiKuang = Icon(data.shenQiwaiKuangId);
    cell.shenQiNameText = data.shenQiName;
    cell.shenQiLvText = "Lv:" + std::to_string(data.shenQiLv);
    cell.shenQiJianJieText = data.shenQiJianJie;
    return cell;
}

void ShenQiPackageScroll::Init(const std::vector<ShenQiData>& owned) {
    totalCount_ = static_cast<int32_t>(owned.size());
    cells_.clear();
    for (size_t i = 0; i < owned.size(); ++i) {
        cells_.push_back(InitImg(static_cast<int32_t>(i), owned[i]));
    }
}

ShenQi::ShenQi(Scene& scene) : Controller(scene) {
    // The callbacks capture this, so the controller must stay at the same address for as long as
    // the registry can call them.
    ActionRegistry& actions = scene.actions();
    actions.add("ShenQi.RefreshPanel", [this](const ActionArgs&) { RefreshPanel(); });
    actions.add("ShenQi.ChaKanShenQiXiangQing", [this](const ActionArgs& args) {
        ChaKanShenQiXiangQing(ActionRegistry::argInt(args, 0));
    });
    actions.add("ShenQi.ShenQiShengJi", [this](const ActionArgs&) { ShenQiShengJi(); });
    actions.addPanel("ShenQi", [this] { return viewToJson(view_); });
    // The owned artifacts as listed at the last refresh.
    actions.addList("ShenQi", {[this] { return static_cast<int32_t>(list_.cells().size()); },
                               [this](int32_t i) { return CellJson(list_.ProvideData(i)); }});
}

void ShenQi::RefreshPanel() {
    PlayerSaveData& player = GamePlayer(scene());
    // The panel's own start: the first time it opens in this run.
    if (!started_) {
        started_ = true;
        StartTutorialOnce(scene(), player.xinShouJiaoChengData.shenQiJieMianJiaoCheng,
                          "神器界面教程");
    }
    view_.visible = true;
    // Cells follow the order of playerShenQiData, so a cell's index is also the position
    // ChaKanShenQiXiangQing expects.
    list_.Init(player.playerShenQiData);
    view_.shenQiCntText = fmt::format("{}/{}", player.playerShenQiData.size(),
                                      GameTables(scene()).shenQiExcelData.size());
    view_.shenYunSuiPianText = "神陨碎片:" + FloatText(player.yongJiuZiYuanData.shenYunSuiPian);
}

std::string ShenQi::ShenQiJiaChengText(const ShenQiData& data) {
    // A share per level becomes a percentage: 0.02 a level at level 3 gives 0.02 * 3 * 100 = 6. An
    // id outside 2005 to 2009 returns its text without a number.
    const float value =
        data.shenQiMeiJiShuXinJiaChengValue * static_cast<float>(data.shenQiLv) * 100;
    const char* name = nullptr;
    switch (data.shenQiShuXinJiaChengId) {
        case 2005:
            name = "二阶力量增幅+";
            break;
        case 2006:
            name = "二阶智力增幅+";
            break;
        case 2007:
            name = "二阶体质增幅+";
            break;
        case 2008:
            name = "二阶敏捷增幅+";
            break;
        case 2009:
            name = "二阶经验增幅+";
            break;
        default:
            return "未知增幅";
    }
    return name + FormatFloatFixed(value, 1) + "%";
}

void ShenQi::ChaKanShenQiXiangQing(int32_t index) {
    PlayerSaveData& player = GamePlayer(scene());
    // A bad index returns before anything is stored, so the earlier selection and its costs stay
    // paired.
    if (index < 0 || static_cast<size_t>(index) >= player.playerShenQiData.size()) {
        return;
    }
    StartTutorialOnce(scene(), player.xinShouJiaoChengData.shenQiXiangQingJieMianJiaoCheng,
                      "神器详情界面教程");
    GameClickSound(scene());
    ShenQiXiangQingView& x = view_.xiangQing;
    x.visible = true;
    _shenQiIndex = index;
    const ShenQiData& data = player.playerShenQiData[static_cast<size_t>(index)];
    x.tuPian = Icon(data.shenQiId);
    x.waiKuang = Icon(data.shenQiwaiKuangId);
    x.shenQiNameText = data.shenQiName;
    x.shenQiLvText = "Lv:" + std::to_string(data.shenQiLv);
    x.shenQiJiaChengText = ShenQiJiaChengText(data);
    // Each cost is base * (level + 1) * (shenQiTuPoCnt + 1): a base of 100 at level 2 with a count
    // of 1 costs 100 * 3 * 2 = 600. The added ones make level 0 with a count of 0 cost the plain
    // base instead of nothing.
    const auto factor = static_cast<float>(data.shenQiLv + 1);
    const auto tuPo = static_cast<float>(data.shenQiTuPoCnt + 1);
    yinBiNeed = BaseCost(data, 0) * factor * tuPo;
    shenQiNeedCaiLiaoNumb = BaseCost(data, 1) * factor * tuPo;
    x.shenQiCaiLiaoText[0] =
        FloatText(player.yongJiuZiYuanData.yinBi) + "/" + FormatFloatFixed(yinBiNeed, 0);
    x.shenQiCaiLiaoText[1] = FloatText(player.yongJiuZiYuanData.shenYunSuiPian) + "/" +
                             FormatFloatFixed(shenQiNeedCaiLiaoNumb, 0);
    // Holding exactly the cost is no lack; ShenQiShengJi compares the same way.
    x.shenQiCaiLiaoLack = {player.yongJiuZiYuanData.yinBi < yinBiNeed,
                           player.yongJiuZiYuanData.shenYunSuiPian < shenQiNeedCaiLiaoNumb};
    x.shengJiAffordable =
        data.shenQiLv < data.shenQiMaxLv && !x.shenQiCaiLiaoLack[0] && !x.shenQiCaiLiaoLack[1];
}

void ShenQi::ShenQiShengJi() {
    GameClickSound(scene());
    PlayerSaveData& player = GamePlayer(scene());
    // The index is -1 until a detail view has been opened.
    if (_shenQiIndex < 0 || static_cast<size_t>(_shenQiIndex) >= player.playerShenQiData.size()) {
        return;
    }
    ShenQiData& data = player.playerShenQiData[static_cast<size_t>(_shenQiIndex)];
    if (data.shenQiLv >= data.shenQiMaxLv) {
        GameTip(scene(), "已达等级上限");
        return;
    }
    YongJiuZiYuanData& res = player.yongJiuZiYuanData;
    // Both materials are tested before either is taken, so a refusal leaves the record unchanged.
    if (res.yinBi < yinBiNeed || res.shenYunSuiPian < shenQiNeedCaiLiaoNumb) {
        GameTip(scene(), "升级所需材料不足");
        return;
    }
    res.yinBi -= yinBiNeed;
    res.shenYunSuiPian -= shenQiNeedCaiLiaoNumb;
    data.shenQiLv += 1;
    // Reprices for the level just reached. Without this the next press would charge the old cost:
    // with a base of 100 and a count of 0, going from level 0 to 1 raises it from 100 to 200.
    ChaKanShenQiXiangQing(_shenQiIndex);
    GameTip(scene(), "神器升级成功");
    RequestSave(scene());
}

}  // namespace kelvora
