/*
 * Manages the material stacks in the player's bag: rolls drops into it, counts and spends them,
 * and shows one stack's details. Counting and spending work directly on the list in the player
 * record, so there is no second tally to keep in step. Drops go through add, which raises an
 * existing stack or has DiaoLuoCaiLiao build one from the table. Spending only lowers counts; a
 * stack that reaches zero stays in the list until CaiLiaoInBeiBaoClear removes it, which shifts
 * the positions of the stacks behind it. The offline roll fills the caller's map instead.
 */
#include "items/CaiLiao.h"

#include "core/json/ViewJson.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/FeatureContext.h"
#include "feedback/tutorial/TutorialManager.h"
#include "items/ItemText.h"

namespace kelvora {

namespace {

constexpr int32_t kFirstQiangHuaShi = 40008;
constexpr int32_t kFirstTongYong = 40001;

// Maps a material id to its field by distance from 40008: 40010 gives 2 and so sanJieCaiLiao. Ids
// outside 40008 to 40012 give nullptr, which callers use to pass over unrelated stacks. The result
// points into d and lives no longer than it.
float* QiangHuaField(QiangHuaCaiLiaoXiaoHaoData& d, int32_t id) {
    switch (id - kFirstQiangHuaShi) {
        case 0:
            return &d.yiJieCaiLiao;
        case 1:
            return &d.erJieCaiLiao;
        case 2:
            return &d.sanJieCaiLiao;
        case 3:
            return &d.siJieCaiLiao;
        case 4:
            return &d.wuJieCaiLiao;
        default:
            return nullptr;
    }
}

// The same mapping for seven tiers from 40001, so 40007 gives 6 and qiJieCaiLiao.
float* TongYongField(TongYongCaiLiaoXiaoHaoData& d, int32_t id) {
    switch (id - kFirstTongYong) {
        case 0:
            return &d.yiJieCaiLiao;
        case 1:
            return &d.erJieCaiLiao;
        case 2:
            return &d.sanJieCaiLiao;
        case 3:
            return &d.siJieCaiLiao;
        case 4:
            return &d.wuJieCaiLiao;
        case 5:
            return &d.liuJieCaiLiao;
        case 6:
            return &d.qiJieCaiLiao;
        default:
            return nullptr;
    }
}

// Callers hold ids as float, so the integer id is converted for the comparison. A float represents
// whole numbers exactly up to 16777216, well above the ids near 40000 used here.
bool SameId(const CaiLiaoData& stack, float id) {
    return static_cast<float>(stack.caiLiaoId) == id;
}

}  // namespace

CaiLiaoData DiaoLuoCaiLiao::InitAndGet(float id) const {
    CaiLiaoData stack;
    stack.type = 1;
    // The scan runs through the whole table without stopping, so if an id occurs twice the later
    // row wins.
    for (const CaiLiaoData& row : tables_.caiLiaoExcelData) {
        if (!SameId(row, id)) {
            continue;
        }
        stack.caiLiaoId = row.caiLiaoId;
        stack.name = row.name;
        stack.imageId = row.imageId;
        stack.waiKuangId = row.waiKuangId;
        stack.jianJie = row.jianJie;
        stack.money = row.money;
        stack.pinZhi = row.pinZhi;
    }
    stack.caiLiaoNumb = 0;
    return stack;
}

CaiLiao::CaiLiao(Scene& scene) : Controller(scene) {
    ActionRegistry& actions = scene.actions();
    actions.add("CaiLiao.CaiLiaoGeneration", [this](const ActionArgs& args) {
        CaiLiaoGeneration(ActionRegistry::argInt(args, 0), ActionRegistry::argInt(args, 1));
    });
    actions.add("CaiLiao.ChaKanCaiLiaoXiangQing", [this](const ActionArgs& args) {
        const int index = ActionRegistry::argInt(args, 0);
        const auto& bag = GamePlayer(this->scene()).playerCaiLiaoBeiBaoLanData;
        // The position comes from the action's arguments, so it is checked against the current bag
        // before indexing; a bad one raises an ActionError.
        if (index < 0 || static_cast<size_t>(index) >= bag.size()) {
            throw ActionError("no material stack at bag position " + std::to_string(index));
        }
        ChaKanCaiLiaoXiangQing(index, bag[static_cast<size_t>(index)]);
    });
    actions.add("CaiLiao.CloseXiangQing", [this](const ActionArgs&) { CloseXiangQing(); });
    actions.addPanel("CaiLiao", [this] { return viewToJson(xiangQing_); });
}

void CaiLiao::add(int32_t id, float cnt) {
    auto& bag = GamePlayer(scene()).playerCaiLiaoBeiBaoLanData;
    const auto fid = static_cast<float>(id);
    if (GetCurCaiLiaoInBeiBao(fid)) {
        for (CaiLiaoData& stack : bag) {
            if (SameId(stack, fid)) {
                stack.caiLiaoNumb += cnt;
            }
        }
        return;
    }
    bag.push_back(DiaoLuoCaiLiao(GameTables(scene())).InitAndGet(fid));
    bag.back().caiLiaoNumb += cnt;
}

void CaiLiao::CaiLiaoGeneration(int32_t caiLiaoId, int32_t cnt) {
    if (caiLiaoId != -1) {
        add(caiLiaoId, static_cast<float>(cnt));
        return;
    }
    // One draw for the whole table: every material whose threshold reaches
    // it is won, so a low roll gives several at once.
    const float r = GameRandom(scene()).rangeFloat(0, 1);
    // With r = 0.05, rows with gaiLv 0.1 and 0.05 are won and one with 0.02 is not; each win adds
    // the full cnt.
    for (const CaiLiaoDiaoLvData& row : GameTables(scene()).caiLiaoDiaoLvExcelData) {
        if (r <= row.gaiLv) {
            add(row.caiLiaoId, static_cast<float>(cnt));
        }
    }
}

void CaiLiao::CaiLiaoGenerationForOffline(OrderedMap<float, float>& caiLiaoDict) {
    const float r = GameRandom(scene()).rangeFloat(0, 1);
    for (const CaiLiaoDiaoLvData& row : GameTables(scene()).caiLiaoDiaoLvExcelData) {
        // The same test as the bag roll, inverted to skip the losers. A win counts 1, so two calls
        // that both win 40001 take a new entry to 2.
        if (r > row.gaiLv) {
            continue;
        }
        const auto key = static_cast<float>(row.caiLiaoId);
        if (float* count = caiLiaoDict.find(key)) {
            *count += 1;
        } else {
            caiLiaoDict.add(key, 1);
        }
    }
}

bool CaiLiao::GetCurCaiLiaoInBeiBao(float id) const {
    for (const CaiLiaoData& stack : GamePlayer(scene()).playerCaiLiaoBeiBaoLanData) {
        if (SameId(stack, id)) {
            return true;
        }
    }
    return false;
}

void CaiLiao::CaiLiaoInBeiBaoADD(float id, int32_t cnt) {
    for (CaiLiaoData& stack : GamePlayer(scene()).playerCaiLiaoBeiBaoLanData) {
        if (SameId(stack, id)) {
            stack.caiLiaoNumb += static_cast<float>(cnt);
        }
    }
}

void CaiLiao::CaiLiaoInBeiBaoClear() {
    auto& bag = GamePlayer(scene()).playerCaiLiaoBeiBaoLanData;
    // Walking from the back keeps the indexes still to be visited valid, since erase moves just
    // the elements behind the removed one.
    for (size_t i = bag.size(); i-- > 0;) {
        if (bag[i].caiLiaoNumb == 0) {
            bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

int64_t CaiLiao::GetCaiLiaoQuantity(float caiLiaoId) const {
    int64_t total = 0;
    for (const CaiLiaoData& stack : GamePlayer(scene()).playerCaiLiaoBeiBaoLanData) {
        if (SameId(stack, caiLiaoId)) {
            // Truncating per stack drops fractions before the sum: stacks of 2.7 and 1.6 count as
            // 3, not 4.
            total += Trunc64(stack.caiLiaoNumb);
        }
    }
    return total;
}

QiangHuaCaiLiaoXiaoHaoData CaiLiao::GetQiangHuaCaiLiaoFromBeiBao() const {
    QiangHuaCaiLiaoXiaoHaoData have;
    for (const CaiLiaoData& stack : GamePlayer(scene()).playerCaiLiaoBeiBaoLanData) {
        if (float* field = QiangHuaField(have, stack.caiLiaoId)) {
            *field += stack.caiLiaoNumb;
        }
    }
    return have;
}

void CaiLiao::XiaoHaoQiangHuaCaiLiaoFromBeiBao(const QiangHuaCaiLiaoXiaoHaoData& cost) {
    // The copy is needed because QiangHuaField hands out a pointer to a mutable field, which a
    // const cost cannot give.
    QiangHuaCaiLiaoXiaoHaoData c = cost;
    for (CaiLiaoData& stack : GamePlayer(scene()).playerCaiLiaoBeiBaoLanData) {
        if (const float* field = QiangHuaField(c, stack.caiLiaoId)) {
            stack.caiLiaoNumb -= *field;
        }
    }
}

TongYongCaiLiaoXiaoHaoData CaiLiao::GetTongYongCaiLiaoFromBeiBao() const {
    TongYongCaiLiaoXiaoHaoData have;
    for (const CaiLiaoData& stack : GamePlayer(scene()).playerCaiLiaoBeiBaoLanData) {
        if (float* field = TongYongField(have, stack.caiLiaoId)) {
            *field += stack.caiLiaoNumb;
        }
    }
    return have;
}

void CaiLiao::XiaoHaoTongYongCaiLiaoFromBeiBao(const std::vector<float>& cost) {
    for (CaiLiaoData& stack : GamePlayer(scene()).playerCaiLiaoBeiBaoLanData) {
        const int32_t tier = stack.caiLiaoId - kFirstTongYong;
        // The limit of 7 keeps 40008 and up untouched even if cost is longer. With three costs,
        // 40003 is tier 2 and pays cost[2], while 40004 is skipped.
        if (tier >= 0 && tier < 7 && static_cast<size_t>(tier) < cost.size()) {
            stack.caiLiaoNumb -= cost[static_cast<size_t>(tier)];
        }
    }
}

void CaiLiao::ChaKanCaiLiaoXiangQing(int32_t index, const CaiLiaoData& data) {
    Scene& s = scene();
    StartTutorialOnce(s, GamePlayer(s).xinShouJiaoChengData.caiLiaoXiangQingJieMianJiaoCheng,
                      "材料详情界面教程");
    GameClickSound(s);
    s.presentation().panel("CaiLiaoXiangQing", true);
    // The position is kept for caiLiaoIndex and is not reset on close. The texts below are built
    // once, so the view does not follow later changes of the stack.
    _caiLiaoIndex = index;
    xiangQing_.open = true;
    xiangQing_.icon = "icon/" + std::to_string(data.imageId);
    xiangQing_.frame = "icon/" + std::to_string(data.waiKuangId);
    xiangQing_.name = data.name;
    xiangQing_.pinZhi = PinZhiText(static_cast<float>(data.pinZhi));
    xiangQing_.count = "数量:" + FormatFloatGeneral(data.caiLiaoNumb);
    xiangQing_.money = "价值:" + FormatFloatGeneral(data.money);
    xiangQing_.jianJie = "材料简介:" + data.jianJie;
}

void CaiLiao::CloseXiangQing() {
    // The bag closes this view on each refresh, so the check keeps repeated calls from sending
    // another hide to the presentation.
    if (!xiangQing_.open) {
        return;
    }
    xiangQing_.open = false;
    scene().presentation().panel("CaiLiaoXiangQing", false);
}

CaiLiaoShuJuView CaiLiaoShuJu(int32_t index, const CaiLiaoData& data) {
    CaiLiaoShuJuView cell;
    cell.index = index;
    cell.icon = "icon/" + std::to_string(data.imageId);
    cell.frame = "icon/" + std::to_string(data.waiKuangId);
    cell.count = FormatFloatGeneral(data.caiLiaoNumb);
    return cell;
}

}  // namespace kelvora
