/*
 * Runs the samsara panel and the attempt behind it. The player's lunHuiCnt picks the table row
 * that gives the cost, the chance of success and the drop chances. RefreshPanel has
 * NeedCaiLiaoText fill the cost slots and GetDiaoLv fill d1_ and d2_, the chances now and after
 * the next samsara, which it then turns into labels. StartLunHui checks the limit and the
 * materials, spends them, draws, and raises the count on success. Display and attempt share
 * LunHuiLimit, so they agree on when the end is reached.
 */
#include "progression/LunHui.h"

#include <algorithm>

#include "core/json/ViewJson.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/tutorial/TutorialManager.h"
#include "items/CaiLiao.h"
#include "items/ItemText.h"
#include "progression/ProgressionContext.h"
#include "progression/SaveBackup.h"

namespace kelvora {
namespace {

// The material id of tier index 0; the others follow without gaps, so index 2 is 40003.
constexpr int32_t kFirstTongYongCaiLiao = 40001;

// The order has to match needCaiLiao, since StartLunHui compares the two index by index.
std::array<float, 7> ByTier(const TongYongCaiLiaoXiaoHaoData& t) {
    return {t.yiJieCaiLiao, t.erJieCaiLiao,  t.sanJieCaiLiao, t.siJieCaiLiao,
            t.wuJieCaiLiao, t.liuJieCaiLiao, t.qiJieCaiLiao};
}

// A tier the row does not list costs nothing.
float Need(const std::vector<float>& need, size_t tier) {
    return tier < need.size() ? need[tier] : 0.0F;
}

// The chances are fractions of one and the labels end in "%": shown as
// stored, a 1 % unique drop read "0.0100%" and a 50 % quality "0.50%".
std::string BossText(float duTeGaiLv) {
    return "Boss:" + FormatFloatFixed(duTeGaiLv * 100.0F, 4) + "%";
}

// A row's cumulative chances laid over the label positions. Positions past
// the row's list repeat its last value: no chance is left for them, so they
// show 0 once turned per-quality instead of minus the whole list.
void CopyCumulative(const std::vector<float>& pinZhiGaiLv, std::vector<float>& d) {
    // A list of {0.5, 0.8} over four labels becomes 0.5, 0.8, 0.8, 0.8, which later turns into
    // 0.5, 0.3, 0, 0. An empty list leaves d as it was.
    for (size_t k = 0; k < d.size(); ++k) {
        if (k < pinZhiGaiLv.size()) {
            d[k] = pinZhiGaiLv[k];
        } else if (!pinZhiGaiLv.empty()) {
            d[k] = pinZhiGaiLv.back();
        }
    }
}

// The samsaras that can be made: the table may close with a row that costs
// nothing and never succeeds, which marks the end rather than an attempt.
size_t LunHuiLimit(const std::vector<LunHuiDiaoLuoPinZhiGaiLvData>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& need = rows[i].needCaiLiao;
        // An empty cost list counts as free too. Being free is not enough to end the table: a free
        // row with a chance above 0 is still an attempt.
        const bool free = std::ranges::all_of(need, [](float n) { return n == 0; });
        if (free && !(rows[i].gaiLv > 0)) {
            // The index is also the number of samsaras possible: a closing row at index 4 allows
            // attempts at counts 0 to 3.
            return i;
        }
    }
    return rows.size();
}

// The view, and the quality each distribution label belongs to, as the bag
// names it.
nlohmann::json PanelJsonOf(const LunHuiPanelView& v) {
    nlohmann::json out = viewToJson(v);
    nlohmann::json names = nlohmann::json::array();
    for (size_t i = 0; i < v.dangQianLunHuiText.size(); ++i) {
        // Name i belongs to label i in both distribution lists.
        names.push_back(PinZhiText(static_cast<float>(i)));
    }
    out["pinZhiText"] = std::move(names);
    return out;
}

}  // namespace

LunHui::LunHui(Scene& scene) : Controller(scene) {
    // Sized here because GetDiaoLv takes the length of d1_ and d2_ from these labels, and because
    // the panel can be read before its first refresh.
    view_.dangQianLunHuiText.resize(kQualityLabels);
    view_.xiaCiLunHuiText.resize(kQualityLabels);
    ActionRegistry& actions = scene.actions();
    actions.add("LunHui.RefreshPanel", [this](const ActionArgs&) { RefreshPanel(); });
    actions.add("LunHui.StartLunHui", [this](const ActionArgs&) { StartLunHui(); });
    actions.addPanel("LunHui", [this] { return PanelJsonOf(view_); });
}

void LunHui::RefreshPanel() {
    PlayerSaveData& player = GamePlayer(scene());
    view_.visible = true;
    view_.parentVisible = true;
    StartTutorialOnce(scene(), player.xinShouJiaoChengData.lunHuiJieMianJiaoCheng, "轮回界面教程");
    NeedCaiLiaoText();
    // Must run before the loop below, which reads the d1_ and d2_ it fills.
    GetDiaoLv();
    for (size_t i = 0; i < view_.dangQianLunHuiText.size(); ++i) {
        view_.dangQianLunHuiText[i] = FormatFloatFixed(d1_[i] * 100.0F, 2) + "%";
        view_.xiaCiLunHuiText[i] = FormatFloatFixed(d2_[i] * 100.0F, 2) + "%";
    }
}

void LunHui::NeedCaiLiaoText() {
    const PlayerSaveData& player = GamePlayer(scene());
    const CaiLiao& caiLiao = scene().get<CaiLiao>();
    const auto& rows = GameTables(scene()).lunHuiDiaoLuoPinZhiGaiLvExcelData;
    const int32_t c = player.zhuanShengData.lunHuiCnt;
    // The sign is tested before the cast, as -1 would turn into a huge index. A negative count
    // ends up in the branch for the finished state.
    if (c >= 0 && static_cast<size_t>(c) < LunHuiLimit(rows)) {
        const LunHuiDiaoLuoPinZhiGaiLvData& row = rows[static_cast<size_t>(c)];
        view_.lunHuiGaiLv = FormatFloatFixed(row.gaiLv * 100, 1) + "%";
        for (size_t i = 0; i < view_.caiLiaoGos.size(); ++i) {
            const float need = Need(row.needCaiLiao, i);
            LunHuiCaiLiaoSlot& slot = view_.caiLiaoGos[i];
            // A tier that costs nothing hides its slot. With 3 held of 5 needed the slot reads
            // "3/5" and is marked as lacking.
            slot.visible = need != 0;
            slot.lack = false;
            if (slot.visible) {
                const auto id = static_cast<float>(kFirstTongYongCaiLiao + static_cast<int32_t>(i));
                const int64_t held = caiLiao.GetCaiLiaoQuantity(id);
                slot.countText = std::to_string(held) + "/" + FloatText(need);
                slot.lack = static_cast<float>(held) < need;
            }
        }
        return;
    }
    // Every samsara is made: no attempt is left to succeed.
    view_.lunHuiGaiLv = FormatFloatFixed(0, 1) + "%";
    for (LunHuiCaiLiaoSlot& slot : view_.caiLiaoGos) {
        slot.visible = true;
        slot.countText = "∞";
        slot.lack = false;
    }
}

void LunHui::GetDiaoLv() {
    const auto& rows = GameTables(scene()).lunHuiDiaoLuoPinZhiGaiLvExcelData;
    // Cleared first, so a row that is not found leaves zeros and not the chances of the last
    // refresh.
    d1_.assign(view_.dangQianLunHuiText.size(), 0.0F);
    d2_.assign(view_.dangQianLunHuiText.size(), 0.0F);
    const int32_t c = GamePlayer(scene()).zhuanShengData.lunHuiCnt;
    // Asks for a row after the current one: with 10 rows, count 8 is the last to have a next, and
    // from 9 on both sides show the last row. The signed cast makes an empty table give -1 instead
    // of wrapping around.
    if (c < static_cast<int64_t>(rows.size()) - 1) {
        bool current = false;
        bool next = false;
        for (const LunHuiDiaoLuoPinZhiGaiLvData& row : rows) {
            // Matched by the row's own lunHuiCnt, not by position as the cost is.
            if (row.lunHuiCnt == c) {
                CopyCumulative(row.pinZhiGaiLv, d1_);
                view_.dangQianLunHuiDuTeText = BossText(row.duTeGaiLv);
                current = true;
            } else if (row.lunHuiCnt == c + 1) {
                CopyCumulative(row.pinZhiGaiLv, d2_);
                view_.xiaCiLunHuiDuTeText = BossText(row.duTeGaiLv);
                next = true;
            }
            if (current && next) {
                break;
            }
        }
    } else if (!rows.empty()) {
        const LunHuiDiaoLuoPinZhiGaiLvData& last = rows.back();
        CopyCumulative(last.pinZhiGaiLv, d1_);
        CopyCumulative(last.pinZhiGaiLv, d2_);
        view_.dangQianLunHuiDuTeText = BossText(last.duTeGaiLv);
        view_.xiaCiLunHuiDuTeText = BossText(last.duTeGaiLv);
    }
    ZhuanHuaGaiLv(d1_);
    ZhuanHuaGaiLv(d2_);
}

// Turns cumulative chances into one per quality: {0.5, 0.8, 1} becomes {0.5, 0.3, 0.2}. It goes
// from back to front so that d[k - 1] is still cumulative when subtracted; forwards, the last
// would come out as 0.7. A second call on the same list would spoil it.
void LunHui::ZhuanHuaGaiLv(std::vector<float>& d) {
    for (size_t k = d.size(); k-- > 1;) {
        d[k] = d[k] - d[k - 1];
    }
}

void LunHui::StartLunHui() {
    PlayerSaveData& player = GamePlayer(scene());
    const auto& rows = GameTables(scene()).lunHuiDiaoLuoPinZhiGaiLvExcelData;
    // A reference into the save data, so raising it below changes the player's record itself.
    int32_t& cnt = player.zhuanShengData.lunHuiCnt;
    if (cnt < 0 || static_cast<size_t>(cnt) >= LunHuiLimit(rows)) {
        GameTip(scene(), "已达到最大轮回次数");
        return;
    }
    const LunHuiDiaoLuoPinZhiGaiLvData& row = rows[static_cast<size_t>(cnt)];
    CaiLiao& caiLiao = scene().get<CaiLiao>();
    const std::array<float, 7> have = ByTier(caiLiao.GetTongYongCaiLiaoFromBeiBao());
    // All tiers are checked before anything is spent, so a refused attempt costs nothing.
    for (size_t tier = 0; tier < have.size(); ++tier) {
        if (have[tier] < Need(row.needCaiLiao, tier)) {
            GameTip(scene(), "材料不足");
            return;
        }
    }
    // Comes after the checks and before the spending, so refused attempts do not reach it and the
    // record still has its materials.
    SaveBackup::Keep(scene());
    caiLiao.XiaoHaoTongYongCaiLiaoFromBeiBao(row.needCaiLiao);
    // The draw may be exactly 1: a chance of 1 must still be certain.
    const float r = scene().random().rangeFloat(0, 1);
    // A chance of 0.3 succeeds on a draw of 0.29 and fails on 0.3, and a chance of 0 never
    // succeeds.
    if (row.gaiLv > r || row.gaiLv >= 1) {
        cnt = cnt + 1;
        view_.visible = false;
        view_.parentVisible = false;
        scene().presentation().panel("LunHui", false);
        GameTip(scene(), "轮回成功");
    } else {
        GameTip(scene(), "轮回失败");
    }
    // Requested on failure as well, since the materials are gone either way.
    RequestSave(scene());
}

}  // namespace kelvora
