/*
 * Works on one piece of equipment: enhances it, resets its enhancement or promotes it, each paid
 * from the player's stock. RefreshPanel picks the piece by storing it in _data, and without one
 * the three operations change nothing. Each confirms that the piece is still held, tests its
 * conditions, takes payment and only then edits the piece, redraws the panel and requests a save.
 * That order lets a refused attempt cost nothing. The piece is edited through the pointer shared
 * with the player's lists, so the bag record changes with it.
 */
#include "items/DaZao.h"

#include <algorithm>
#include <cmath>

#include "core/json/ViewJson.h"
#include "engine/Scene.h"
#include "feedback/FeatureContext.h"
#include "feedback/tutorial/TutorialManager.h"
#include "items/CaiLiao.h"
#include "items/DiaoLuoZhuangBei.h"
#include "items/ItemText.h"
#include "items/ZhuangBeiPinFen.h"

namespace kelvora {

namespace {

constexpr int32_t kShenHuaDengJie = 6;
constexpr int32_t kShenHuaPinZhi = 7;
constexpr int32_t kShenHuaWaiKuang = 1008;
// Has to equal the first stone id in CaiLiao.cpp, since the panel looks stock up by id while
// payment goes through that file's field mapping.
constexpr int32_t kFirstQiangHuaShi = 40008;

// The five stone amounts of a cost row, level 1 first.
std::array<float, 5> Amounts(const QiangHuaCaiLiaoXiaoHaoData& d) {
    // Index k stands for material 40008 + k, so the order of these fields must stay in step with
    // the ids.
    return {d.yiJieCaiLiao, d.erJieCaiLiao, d.sanJieCaiLiao, d.siJieCaiLiao, d.wuJieCaiLiao};
}

// The cost row for the step from this level, or nullptr past the table.
const QiangHuaCaiLiaoXiaoHaoData* CostRow(const Tables& tables, float level) {
    // A row is addressed by the level being left: the step from +0 to +1 reads row 0, and the step
    // from +4 reads row 4.
    const auto at = static_cast<int64_t>(std::trunc(level));
    const auto& rows = tables.qiangHuaCaiLiaoXiaoHaoExcelData;
    if (!(level >= 0) || at >= static_cast<int64_t>(rows.size())) {
        return nullptr;
    }
    return &rows[static_cast<size_t>(at)];
}

int32_t ShenHuaImage(int32_t imageId) {
    switch (imageId) {
        case 1000005:
            return 1000008;
        case 2000005:
            return 2000008;
        case 3000005:
            return 3000008;
        case 4000005:
            return 4000008;
        case 5000005:
            return 5000008;
        default:
            return -1;
    }
}

}  // namespace

DaZao::DaZao(Scene& scene) : Controller(scene) {
    ActionRegistry& actions = scene.actions();
    actions.add("DaZao.QiangHua", [this](const ActionArgs&) { QiangHua(); });
    actions.add("DaZao.RefreshChongSuPanel", [this](const ActionArgs&) { RefreshChongSuPanel(); });
    actions.add("DaZao.HideChongSuPanel", [this](const ActionArgs&) { HideChongSuPanel(); });
    actions.add("DaZao.ChongSu", [this](const ActionArgs&) { ChongSu(); });
    actions.add("DaZao.RefreshJinShengPanel",
                [this](const ActionArgs&) { RefreshJinShengPanel(); });
    actions.add("DaZao.HideJinShengPanel", [this](const ActionArgs&) { HideJinShengPanel(); });
    actions.add("DaZao.JinSheng", [this](const ActionArgs&) { JinSheng(); });
    actions.add("DaZao.Close", [this](const ActionArgs&) { Close(); });
    actions.addPanel("DaZao", [this] { return viewToJson(view_); });
}

void DaZao::Show() {
    Scene& s = scene();
    StartTutorialOnce(s, GamePlayer(s).xinShouJiaoChengData.daZaoJieMianJiaoCheng, "打造界面教程");
    view_.open = true;
    s.presentation().panel("DaZao", true);
}

void DaZao::Close() {
    // The sub-panels are hidden ahead of the early return, so they go away even when the main
    // panel is already closed. _data stays set.
    HideChongSuPanel();
    HideJinShengPanel();
    if (!view_.open) {
        return;
    }
    view_.open = false;
    scene().presentation().panel("DaZao", false);
}

bool DaZao::stillHeld() {
    const PlayerSaveData& player = GamePlayer(scene());
    const auto holds = [&](const std::vector<ZhuangBeiPtr>& list) {
        // Compares pointers, not contents, so a second piece with equal values does not count as
        // this one.
        return std::ranges::find(list, _data) != list.end();
    };
    if (holds(player.playerZhuangBeiBeiBaoLanData) || holds(player.playerZhuangBeiLanData)) {
        return true;
    }
    // Sold or replaced since the forge opened: working on it would spend
    // materials on a piece the player no longer has.
    scene().info("打造已关闭:装备不在背包或身上");
    Close();
    return false;
}

void DaZao::RefreshPanel(const ZhuangBeiPtr& data) {
    _data = data;
    view_.okButton = "强化";
    view_.hasPiece = static_cast<bool>(data);
    // Without a piece, hasPiece is false and the earlier texts stay in the view.
    if (!data) {
        return;
    }
    const ZhuangBeiData& d = *data;
    view_.icon = "icon/" + std::to_string(d.imageId);
    view_.frame = "icon/" + std::to_string(d.waiKuangId);
    view_.qiangHua = "+" + FormatFloatGeneral(d.zhuangBeiQiangHuaLv);
    view_.qiangHuaShown = d.zhuangBeiQiangHuaLv != 0;
    view_.name = d.name;
    view_.dengJie = std::to_string(d.dengJie) + "阶";
    view_.pinZhi = PinZhiText(static_cast<float>(d.pinZhi));
    view_.pingFen = "装备评分:" + FormatFloatFixed(GetZhuangBeiPinFen(GameTables(scene()), d), 1);
    view_.guDingShuXing = CiTiaoText(d.zhuangBeiGuDingShuXing);
    view_.ciTiao.assign(std::max(kCiTiaoLabels, d.zhuangBeiCiTiao.size()), "???");
    for (size_t i = 0; i < d.zhuangBeiCiTiao.size(); ++i) {
        view_.ciTiao[i] = CiTiaoExtText(d.zhuangBeiCiTiao[i]);
    }
    NeedCaiLiaoText();
}

void DaZao::NeedCaiLiaoText() {
    const float level = _data->zhuangBeiQiangHuaLv;
    view_.okAffordable = false;
    if (level >= kQiangHuaShangXian) {
        for (CaiLiaoSlotView& slot : view_.caiLiaoSlots) {
            slot = {true, "∞"};
        }
        return;
    }
    view_.okAffordable = true;
    const QiangHuaCaiLiaoXiaoHaoData* row = CostRow(GameTables(scene()), level);
    const CaiLiao& caiLiao = scene().get<CaiLiao>();
    const std::array<float, 5> need = row != nullptr ? Amounts(*row) : std::array<float, 5>{};
    for (size_t k = 0; k < need.size(); ++k) {
        CaiLiaoSlotView& slot = view_.caiLiaoSlots[k];
        slot = {};
        // A cost of 0 leaves the slot cleared. Needing 3 with 2 held shows 3 over (2), sets lack
        // and turns okAffordable off for good, whatever the later slots hold.
        if (need[k] != 0) {
            const auto id = static_cast<float>(kFirstQiangHuaShi + static_cast<int32_t>(k));
            const auto held = caiLiao.GetCaiLiaoQuantity(id);
            slot.shown = true;
            slot.count = FormatFloatGeneral(need[k]) + "\n(" + std::to_string(held) + ")";
            slot.lack = static_cast<float>(held) < need[k];
            view_.okAffordable = view_.okAffordable && !slot.lack;
        }
    }
}

void DaZao::QiangHua() {
    Scene& s = scene();
    GameClickSound(s);
    if (!_data) {
        return;
    }
    if (!stillHeld()) {
        return;
    }
    ZhuangBeiData& d = *_data;
    if (d.dengJie == kShenHuaDengJie) {
        GameTip(s, "神话装备无法强化");
        return;
    }
    if (d.zhuangBeiQiangHuaLv >= kQiangHuaShangXian) {
        GameTip(s, "已达强化上限");
        return;
    }
    const Tables& tables = GameTables(s);
    const QiangHuaCaiLiaoXiaoHaoData* costRow = CostRow(tables, d.zhuangBeiQiangHuaLv);
    if (costRow == nullptr) {
        // A cost table shorter than the cap is an authoring error; enhancing
        // for nothing would be worse than refusing.
        s.error("强化消耗表缺少第" + FormatFloatGeneral(d.zhuangBeiQiangHuaLv) + "级");
        return;
    }
    CaiLiao& caiLiao = s.get<CaiLiao>();
    const std::array<float, 5> cost = Amounts(*costRow);
    const std::array<float, 5> have = Amounts(caiLiao.GetQiangHuaCaiLiaoFromBeiBao());
    // All five amounts are checked before anything is taken, so a shortage in the last one leaves
    // the earlier stones in place.
    for (size_t k = 0; k < cost.size(); ++k) {
        if (have[k] < cost[k]) {
            GameTip(s, "材料不足");
            return;
        }
    }
    // From here on no path returns early, so stones spent lead to a raised level.
    caiLiao.XiaoHaoQiangHuaCaiLiaoFromBeiBao(*costRow);

    const int32_t slot = static_cast<int32_t>(d.zhuangBeiLeiXing);
    // Stands in when no growth row fits the slot, grade and fixed attribute. Being static, it
    // outlives the reference bound to it below.
    static const ZhuangBeiDengJieXiangGuanData kEmptyRow{};
    const ZhuangBeiDengJieXiangGuanData* found =
        FindGrowthRow(tables, slot, static_cast<float>(d.dengJie), d.zhuangBeiGuDingShuXing.Id);
    const ZhuangBeiDengJieXiangGuanData& growth = found != nullptr ? *found : kEmptyRow;

    DiaoLuoZhuangBei generator(s);
    Random& random = GameRandom(s);
    const auto level = static_cast<int32_t>(std::trunc(d.zhuangBeiQiangHuaLv));
    int32_t eventAt = -1;
    const char* eventText = "";
    // Every third level brings an affix event: going from 2 to 3, 5 to 6 or 8 to 9. The other
    // steps raise the fixed attribute alone.
    if ((level + 1) % 3 == 0) {
        auto& affixes = d.zhuangBeiCiTiao;
        if (affixes.size() < 5) {
            EquiEntry affix;
            affix.Id = generator.GetExtCiTiaoId();
            affix.value = generator.GetExtCiTiaoValue(static_cast<float>(affix.Id), growth);
            affixes.push_back(affix);
            eventAt = static_cast<int32_t>(affixes.size()) - 1;
            eventText = "  <color=green>New</color>";
        } else {
            // With five affixes in place a random one is strengthened instead. Its Id and base
            // value stay and the gain goes to extValue, so ChongSu can take it back by zeroing
            // that field.
            const int32_t i = random.rangeInt(0, static_cast<int32_t>(affixes.size()));
            EquiEntry& affix = affixes[static_cast<size_t>(i)];
            affix.extValue += generator.GetExtCiTiaoValue(static_cast<float>(affix.Id), growth);
            affix.qiangHuaCnt += 1;
            eventAt = i;
            eventText = "  <color=green>Up</color>";
        }
    }
    // The gain varies around the table value: 100 with a spread of 0.1 draws between 90 and 110.
    // It goes to extValue, apart from the base value.
    const float g = random.rangeFloat(growth.guDingShuXing * (1 - growth.guDingShuXingFloat),
                                      growth.guDingShuXing * (1 + growth.guDingShuXingFloat));
    d.zhuangBeiGuDingShuXing.extValue += g;
    d.zhuangBeiQiangHuaLv = d.zhuangBeiQiangHuaLv + 1;

    // Refreshing rewrites every label, so the New and Up marks are appended afterwards; they last
    // until the next refresh.
    RefreshPanel(_data);
    if (eventAt >= 0) {
        view_.ciTiao[static_cast<size_t>(eventAt)] =
            CiTiaoExtText(d.zhuangBeiCiTiao[static_cast<size_t>(eventAt)]) + eventText;
    }
    view_.guDingShuXing = CiTiaoText(d.zhuangBeiGuDingShuXing) + "  <color=green>Up</color>";
    GameTip(s, "强化成功");
    RequestSave(s);
}

void DaZao::RefreshChongSuPanel() {
    view_.chongSuShown = true;
    view_.chongSuStock =
        "库存:" + FormatFloatGeneral(GamePlayer(scene()).yongJiuZiYuanData.zhuangBeiChongSuShi);
}

void DaZao::HideChongSuPanel() {
    view_.chongSuShown = false;
}

void DaZao::ChongSu() {
    Scene& s = scene();
    if (!_data) {
        return;
    }
    if (!stillHeld()) {
        return;
    }
    ZhuangBeiData& d = *_data;
    if (d.dengJie == kShenHuaDengJie) {
        GameTip(s, "神话装备无法重塑");
        return;
    }
    float& stones = GamePlayer(s).yongJiuZiYuanData.zhuangBeiChongSuShi;
    if (stones <= 0) {
        GameTip(s, "重塑石不足");
        return;
    }
    stones -= 1;
    d.zhuangBeiQiangHuaLv = 0;
    d.zhuangBeiGuDingShuXing.extValue = 0;
    // Qualities up to 4 carry as many base affixes as their number; what
    // enhancement added after them goes. Higher qualities keep every affix.
    if (d.pinZhi <= 4) {
        // Quality 3 with five affixes keeps the first three, because enhancement appends its own
        // at the end. A negative quality becomes 0, since the cast alone would turn it into a huge
        // size.
        const size_t keep = d.pinZhi < 0 ? 0 : static_cast<size_t>(d.pinZhi);
        // Without this test resize would pad a shorter list with blank affixes.
        if (d.zhuangBeiCiTiao.size() > keep) {
            d.zhuangBeiCiTiao.resize(keep);
        }
    }
    for (EquiEntry& affix : d.zhuangBeiCiTiao) {
        affix.extValue = 0;
        affix.qiangHuaCnt = 0;
    }
    HideChongSuPanel();
    GameTip(s, "重塑成功");
    RefreshPanel(_data);
    RequestSave(s);
}

void DaZao::RefreshJinShengPanel() {
    view_.jinShengShown = true;
    view_.jinShengStock =
        "库存:" + FormatFloatGeneral(GamePlayer(scene()).yongJiuZiYuanData.zhuangBeiJinShengShi);
}

void DaZao::HideJinShengPanel() {
    view_.jinShengShown = false;
}

void DaZao::JinSheng() {
    Scene& s = scene();
    if (!_data) {
        return;
    }
    if (!stillHeld()) {
        return;
    }
    ZhuangBeiData& d = *_data;
    // Grade 4, quality 5 and the enhancement cap are all required. Success sets the grade to 6, so
    // a promoted piece fails this test.
    if (!(d.dengJie == 4 && d.pinZhi == 5 && d.zhuangBeiQiangHuaLv >= kQiangHuaShangXian)) {
        GameTip(s, "装备不符合晋升条件");
        return;
    }
    float& stones = GamePlayer(s).yongJiuZiYuanData.zhuangBeiJinShengShi;
    if (stones <= 0) {
        GameTip(s, "晋升石不足");
        return;
    }
    stones -= 1;
    // Enhancement level and affixes are left as they are; grade 6 from now on bars both QiangHua
    // and ChongSu for this piece.
    d.dengJie = kShenHuaDengJie;
    d.pinZhi = kShenHuaPinZhi;
    d.waiKuangId = kShenHuaWaiKuang;
    d.name = d.name + "(神)";
    // A picture without a promoted counterpart is logged and kept; the promotion still goes
    // through and the stone stays spent.
    if (const int32_t image = ShenHuaImage(d.imageId); image != -1) {
        d.imageId = image;
    } else {
        s.info("未知晋升图片");
    }
    HideJinShengPanel();
    GameTip(s, "晋升成功");
    RefreshPanel(_data);
    RequestSave(s);
}

}  // namespace kelvora
