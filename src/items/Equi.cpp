/*
 * Rolls equipment drops into the player's bag and carries out the operations of the detail view:
 * wearing, taking off, swapping, selling and sending a piece to the forge. Registered actions open
 * a piece by bag, worn-list or slot position, which stores the piece and its position as the
 * selection. Wearing, taking off, swapping and the single sale look that selection up again by
 * identity before they touch a list. Those changes and the bulk sale finish by refreshing the bag,
 * which may reorder it, so no position survives them. Pieces live in the player record; this class
 * keeps only the selection, the view texts, the drop chance and the sale tables.
 */
#include "items/Equi.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/json/ViewJson.h"
#include "engine/Scene.h"
#include "feedback/FeatureContext.h"
#include "feedback/tutorial/TutorialManager.h"
#include "items/BeiBao.h"
#include "items/CaiLiao.h"
#include "items/DaZao.h"
#include "items/DiaoLuoZhuangBei.h"
#include "items/ItemText.h"
#include "items/ZhuangBeiPinFen.h"

namespace kelvora {

namespace {

// A monster's quality, compared with the argument of EquiGeneration; it is not the quality of a
// piece.
constexpr int32_t kBossPinZhi = 3;

// An empty list has no valid index, and -1, the mark for no selection, is refused before the cast
// to an unsigned type.
bool InRange(int32_t index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) < size;
}

// The index must be below the list's size. Later entries move down by one, so positions past it
// are stale afterwards.
template <class List>
void EraseAt(List& list, size_t index) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

// The registered lambdas capture this, so the controller must stay alive at the same address for
// as long as an action or the panel can be called.
Equi::Equi(Scene& scene) : Controller(scene) {
    ActionRegistry& actions = scene.actions();
    // "bag N", "worn N" (a worn-list position) or "slot N" (the worn-slot cell
    // of a wear slot) names the piece to open.
    actions.add("Equi.ChaKanZhuangBeiXiangQing", [this](const ActionArgs& args) {
        const std::string& where = ActionRegistry::argString(args, 0);
        const int n = ActionRegistry::argInt(args, 1);
        const PlayerSaveData& player = GamePlayer(this->scene());
        const auto& bag = player.playerZhuangBeiBeiBaoLanData;
        const auto& worn = player.playerZhuangBeiLanData;
        if (where == "bag" && InRange(n, bag.size())) {
            ChaKanZhuangBeiXiangQing(n, bag[static_cast<size_t>(n)]);
        } else if (where == "worn" && InRange(n, worn.size())) {
            ChaKanZhuangBeiXiangQing(n, worn[static_cast<size_t>(n)]);
        } else if (where == "slot") {
            // Worn pieces lie in the order they were put on, not by slot, so the slot is searched
            // for and the list position is passed on. With pieces of slots 3 and 0 worn in that
            // order, "slot 0" opens position 1.
            for (size_t p = 0; p < worn.size(); ++p) {
                if (static_cast<int>(worn[p]->zhuangBeiLeiXing) == n) {
                    ChaKanZhuangBeiXiangQing(static_cast<int32_t>(p), worn[p]);
                    return;
                }
            }
            throw ActionError("no worn piece in slot " + std::to_string(n));
        } else {
            throw ActionError("no piece at " + where + " " + std::to_string(n));
        }
    });
    actions.add("Equi.CloseXiangQing", [this](const ActionArgs&) { CloseXiangQing(); });
    actions.add("Equi.ChuanShangZhuangBei", [this](const ActionArgs&) { ChuanShangZhuangBei(); });
    actions.add("Equi.XieXiaZhuangBei", [this](const ActionArgs&) { XieXiaZhuangBei(); });
    actions.add("Equi.TiHuanZhuangBei", [this](const ActionArgs&) { TiHuanZhuangBei(); });
    actions.add("Equi.ChuShouZhuangBei", [this](const ActionArgs&) { ChuShouZhuangBei(); });
    actions.add("Equi.ZhuangBeiDaZao", [this](const ActionArgs&) { ZhuangBeiDaZao(); });
    actions.add("Equi.YiJianChuShou",
                [this](const ActionArgs& args) { YiJianChuShou(ActionRegistry::argInt(args, 0)); });
    actions.add("Equi.YiJianZhengLi", [this](const ActionArgs&) { YiJianZhengLi(); });
    actions.add("Equi.EquiGeneration", [this](const ActionArgs& args) {
        EquiGeneration(ActionRegistry::argInt(args, 0));
    });
    actions.addPanel("Equi", [this] { return viewToJson(xiangQing_); });
}

// Has to run before a sale, since the sale tables are all zeros until then. It also overwrites a
// drop chance set earlier.
void Equi::Start() {
    _diaoZhuangBeiDeGaiLv = 0.01F;
    // Both tables are indexed by the grade of the piece. Grades 0 to 4 pay a material, so grade 0
    // gives 500 of 40008 and grade 4 gives 25 of 40012. Grades 5 and 6 pay 200 and 500 points
    // instead, and their keys are not read.
    chuShouKey = {40008, 40009, 40010, 40011, 40012, 0, 0};
    chuShouValue = {500, 300, 150, 50, 25, 200, 500};
}

ZhuangBeiPtr Equi::newPiece(int32_t dengJie, int32_t pinZhi) {
    return DiaoLuoZhuangBei(scene()).InitAndGet(dengJie, pinZhi);
}

// The order of the draws is fixed: the drop draw first, then the unique draw for a boss, then the
// rolls of the piece. A full bag returns before the first draw. Changing this order changes what a
// given seed produces.
ZhuangBeiPtr Equi::EquiGeneration(int32_t pinZhi) {
    PlayerSaveData& player = GamePlayer(scene());
    auto& bag = player.playerZhuangBeiBeiBaoLanData;
    if (player.yongJiuZiYuanData.equiBageCap <= static_cast<float>(bag.size())) {
        return nullptr;
    }
    Random& random = GameRandom(scene());
    // The chance is the part below the limit: at 0.01 a draw of 0.005 drops a piece and a draw of
    // 0.01 does not.
    if (random.rangeFloat(0, 1) >= _diaoZhuangBeiDeGaiLv) {
        return nullptr;
    }
    ZhuangBeiPtr piece;
    if (pinZhi == kBossPinZhi) {
        // Drawn before the row is checked, so a boss drop takes this draw whether or not a row
        // exists for the count.
        const float r2 = random.rangeFloat(0, 1);
        // The samsara count names the row by position; a count past the
        // table's end gives no unique chance instead of reading past it.
        const auto& rows = GameTables(scene()).lunHuiDiaoLuoPinZhiGaiLvExcelData;
        const int32_t lunHui = player.zhuanShengData.lunHuiCnt;
        const bool unique =
            InRange(lunHui, rows.size()) && r2 <= rows[static_cast<size_t>(lunHui)].duTeGaiLv;
        // A unique piece has fixed grade 5 and quality 6. A boss drop that misses the unique
        // chance still yields an ordinary rolled piece.
        piece = unique ? newPiece(5, 6) : newPiece(-1, -1);
    } else {
        piece = newPiece(-1, -1);
    }
    bag.push_back(piece);
    return piece;
}

bool Equi::bagFull() const {
    const PlayerSaveData& player = GamePlayer(scene());
    return player.yongJiuZiYuanData.equiBageCap <=
           static_cast<float>(player.playerZhuangBeiBeiBaoLanData.size());
}

// Adds without testing the capacity, so callers must check bagFull first.
ZhuangBeiPtr Equi::offlinePiece(int32_t& equiNumb) {
    ZhuangBeiPtr piece = newPiece(-1, -1);
    GamePlayer(scene()).playerZhuangBeiBeiBaoLanData.push_back(piece);
    equiNumb += 1;
    return piece;
}

ZhuangBeiPtr Equi::EquiGenerationForOffline(int32_t& equiNumb) {
    if (bagFull()) {
        return nullptr;
    }
    if (GameRandom(scene()).rangeFloat(0, 1) >= _diaoZhuangBeiDeGaiLv) {
        return nullptr;
    }
    return offlinePiece(equiNumb);
}

// Jumps from one won piece to the next instead of testing each chance. Dividing the logarithm of a
// uniform draw by that of the miss probability and rounding down gives the number of misses before
// the next piece.
void Equi::EquiGenerationForOffline(int32_t& equiNumb, int64_t chances) {
    const double p = std::clamp(static_cast<double>(_diaoZhuangBeiDeGaiLv), 0.0, 1.0);
    if (p <= 0) {
        return;
    }
    // A full bag takes no draw, so only chances up to the last free place
    // matter; between pieces the misses are geometric.
    while (chances > 0 && !bagFull()) {
        // With p = 0.01 and a draw of 0.5 the quotient is about 68.97, so 68 chances miss and the
        // 69th wins; of 100 chances 31 remain. At p = 1 the logarithm would be infinite, so that
        // case is set to 0 misses and takes no draw here.
        const double misses =
            p >= 1 ? 0 : std::floor(std::log(DrawUnitDouble(GameRandom(scene()))) / std::log1p(-p));
        // Ends the run when the next win lies beyond the chances left. The negated form also stops
        // on NaN, and a draw of 0, which gives infinity, ends here too, so the cast below only
        // sees a value smaller than chances.
        if (!(misses < static_cast<double>(chances))) {
            return;
        }
        chances -= static_cast<int64_t>(misses) + 1;
        offlinePiece(equiNumb);
    }
}

float Equi::GetZhuangBeiPinFen(const ZhuangBeiData& data) const {
    // The namespace is needed because the member of the same name hides the free function.
    return kelvora::GetZhuangBeiPinFen(GameTables(scene()), data);
}

ZhuangBeiPtr Equi::bagPiece(int32_t index) const {
    const auto& bag = GamePlayer(scene()).playerZhuangBeiBeiBaoLanData;
    return InRange(index, bag.size()) ? bag[static_cast<size_t>(index)] : nullptr;
}

// The index must belong to the list the piece is in, because isChuanDai alone decides whether the
// view is built for a worn or a bag piece.
void Equi::ChaKanZhuangBeiXiangQing(int32_t index, const ZhuangBeiPtr& data) {
    if (!data) {
        return;
    }
    Scene& s = scene();
    PlayerSaveData& player = GamePlayer(s);
    StartTutorialOnce(s, player.xinShouJiaoChengData.zhuangBeiXiangQingJieMianJiaoCheng,
                      "装备详情界面教程");
    GameClickSound(s);
    s.presentation().panel("ZhuangBeiXiangQing", true);
    _data = data;
    ZhuangBeiXiangQingView& v = xiangQing_;
    // Clears the texts of the piece shown before; the affix text below is built by appending and
    // would otherwise grow with each opening.
    v = {};
    v.open = true;
    if (data->isChuanDai) {
        v.sellShown = false;
        v.mainButton = "卸下";
        v.mainButtonAction = "Equi.XieXiaZhuangBei";
    } else {
        v.sellShown = true;
        bool occupied = false;
        // The slot is read from the bag piece at the index. If the index names none, the button
        // offers plain wearing, and ChuanShangZhuangBei still swaps when the slot turns out to be
        // occupied.
        if (const ZhuangBeiPtr inBag = bagPiece(index)) {
            for (const ZhuangBeiPtr& worn : player.playerZhuangBeiLanData) {
                occupied = occupied || worn->zhuangBeiLeiXing == inBag->zhuangBeiLeiXing;
            }
        }
        v.mainButton = occupied ? "替换" : "穿上";
        v.mainButtonAction = occupied ? "Equi.TiHuanZhuangBei" : "Equi.ChuanShangZhuangBei";
    }
    _zhuangBeiIndex = index;
    v.icon = "icon/" + std::to_string(data->imageId);
    v.frame = "icon/" + std::to_string(data->waiKuangId);
    v.qiangHua = "+" + FormatFloatGeneral(data->zhuangBeiQiangHuaLv);
    // At level 0 the text is "+0", and this flag marks it as not to be shown.
    v.qiangHuaShown = data->zhuangBeiQiangHuaLv != 0;
    v.name = data->name;
    v.dengJie = std::to_string(data->dengJie) + "阶";
    v.pinZhi = PinZhiText(static_cast<float>(data->pinZhi));
    v.pingFen = "装备评分:" + FormatFloatFixed(GetZhuangBeiPinFen(*data), 1);
    v.jianJie = "装备简介:" + data->jianJie;
    v.guDingShuXing = CiTiaoText(data->zhuangBeiGuDingShuXing);
    for (const EquiEntry& affix : data->zhuangBeiCiTiao) {
        v.ciTiao += CiTiaoExtText(affix) + "\n";
    }
    if (data->zhuangBeiCiTiao.empty()) {
        v.ciTiao = "无";
    }
}

void Equi::CloseXiangQing() {
    // A closed view leaves no position to act on: every operation ends by
    // closing it, and the bag it pointed into has been re-sorted.
    _zhuangBeiIndex = -1;
    // The position is dropped even when the view is already closed, but the panel is told to hide
    // only once. The piece itself stays in _data.
    if (!xiangQing_.open) {
        return;
    }
    xiangQing_.open = false;
    scene().presentation().panel("ZhuangBeiXiangQing", false);
}

// Call this last in an operation, since the sort can move every bag piece. Without a bag
// controller the sorting and closing are done here.
void Equi::refreshBag() {
    if (BeiBao* beiBao = scene().find<BeiBao>()) {
        beiBao->RefreshZhuangBeiBeiBao();
    } else {
        YiJianZhengLi();
        CloseXiangQing();
    }
}

// Tries the stored position first and scans the list only if another piece is there now. A bag
// piece is not found in the worn list and the other way round, which keeps wearing and selling to
// the bag and taking off to the worn list.
int32_t Equi::openIn(const std::vector<ZhuangBeiPtr>& list) const {
    if (_zhuangBeiIndex < 0 || !_data) {
        return -1;
    }
    if (InRange(_zhuangBeiIndex, list.size()) &&
        list[static_cast<size_t>(_zhuangBeiIndex)] == _data) {
        return _zhuangBeiIndex;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == _data) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void Equi::ChuanShangZhuangBei() {
    GameClickSound(scene());
    PlayerSaveData& player = GamePlayer(scene());
    auto& bag = player.playerZhuangBeiBeiBaoLanData;
    const int32_t at = openIn(bag);
    if (at < 0) {
        return;
    }
    // Two pieces in one slot would both count: an occupied slot is swapped.
    const ZhuangBeiPtr piece = bag[static_cast<size_t>(at)];
    for (const ZhuangBeiPtr& worn : player.playerZhuangBeiLanData) {
        if (worn->zhuangBeiLeiXing == piece->zhuangBeiLeiXing) {
            replace(at);
            return;
        }
    }
    // The flag and the list membership must change together, as the detail view picks its buttons
    // by the flag.
    piece->isChuanDai = true;
    player.playerZhuangBeiLanData.push_back(piece);
    EraseAt(bag, static_cast<size_t>(at));
    refreshBag();
    GameTip(scene(), "已穿上装备");
}

void Equi::XieXiaZhuangBei() {
    GameClickSound(scene());
    PlayerSaveData& player = GamePlayer(scene());
    auto& bag = player.playerZhuangBeiBeiBaoLanData;
    // Taking off adds a bag entry, so a free place is needed; a swap needs none because one piece
    // leaves as another enters.
    if (static_cast<float>(bag.size()) >= player.yongJiuZiYuanData.equiBageCap) {
        GameTip(scene(), "背包已满");
        return;
    }
    auto& worn = player.playerZhuangBeiLanData;
    const int32_t at = openIn(worn);
    if (at < 0) {
        return;
    }
    ZhuangBeiPtr piece = worn[static_cast<size_t>(at)];
    piece->isChuanDai = false;
    bag.push_back(piece);
    EraseAt(worn, static_cast<size_t>(at));
    refreshBag();
    GameTip(scene(), "已卸下装备");
}

void Equi::TiHuanZhuangBei() {
    GameClickSound(scene());
    const int32_t at = openIn(GamePlayer(scene()).playerZhuangBeiBeiBaoLanData);
    if (at >= 0) {
        replace(at);
    }
}

// The bag position must be valid. If no worn piece has the slot, the loop changes nothing and the
// chosen piece is simply put on.
void Equi::replace(int32_t bagIndex) {
    PlayerSaveData& player = GamePlayer(scene());
    auto& bag = player.playerZhuangBeiBeiBaoLanData;
    auto& worn = player.playerZhuangBeiLanData;
    const auto at = static_cast<size_t>(bagIndex);
    ZhuangBeiPtr chosen = bag[at];
    for (size_t p = 0; p < worn.size(); ++p) {
        if (worn[p]->zhuangBeiLeiXing == chosen->zhuangBeiLeiXing) {
            ZhuangBeiPtr old = worn[p];
            old->isChuanDai = false;
            bag.push_back(old);
            // Erasing shifts the worn list, so the loop stops at once; it relies on at most one
            // worn piece per slot.
            EraseAt(worn, p);
            break;
        }
    }
    // The old piece went to the end, so the position still names the chosen one.
    chosen->isChuanDai = true;
    worn.push_back(chosen);
    // In a bag of 4 with position 1 chosen, the old piece lands at 4, and this erase leaves 4
    // pieces with the old one at 3.
    EraseAt(bag, at);
    refreshBag();
    GameTip(scene(), "已替换装备");
}

// Only credits the payment. The caller must remove the piece, and only when this returns true, or
// it is paid twice or lost unpaid.
bool Equi::pay(const ZhuangBeiData& piece) {
    const int32_t g = piece.dengJie;
    if (g < 0 || g > 6) {
        return false;
    }
    const auto at = static_cast<size_t>(g);
    if (g <= 4) {
        scene().get<CaiLiao>().CaiLiaoGeneration(chuShouKey[at], chuShouValue[at]);
    } else {
        GamePlayer(scene()).yongJiuZiYuanData.shenBingDian += static_cast<float>(chuShouValue[at]);
    }
    return true;
}

void Equi::ChuShouZhuangBei() {
    GameClickSound(scene());
    auto& bag = GamePlayer(scene()).playerZhuangBeiBeiBaoLanData;
    // Only the open piece, and only from the bag: a worn piece is never sold.
    const int32_t open = openIn(bag);
    if (open < 0) {
        if (_zhuangBeiIndex >= 0 && _data) {
            scene().info("出售已拒绝:装备不在背包中");
        }
        return;
    }
    const auto at = static_cast<size_t>(open);
    const ZhuangBeiPtr piece = bag[at];
    if (!pay(*piece)) {
        return;
    }
    const int32_t g = piece->dengJie;
    // The index is in range because pay has already refused grades outside the table.
    const int32_t value = chuShouValue[static_cast<size_t>(g)];
    if (g <= 4) {
        GameTip(scene(),
                "出售获得\n" + std::to_string(g + 1) + "级强化石" + std::to_string(value) + "个");
    } else {
        GameTip(scene(), "出售获得\n神兵点x" + std::to_string(value));
    }
    EraseAt(bag, at);
    refreshBag();
}

void Equi::YiJianChuShou(int32_t pinFen) {
    auto& bag = GamePlayer(scene()).playerZhuangBeiBeiBaoLanData;
    const size_t before = bag.size();
    // Runs from the back, so an erase shifts only entries already visited. With 3 pieces it visits
    // 2, 1 and 0, and an empty bag is not entered.
    for (size_t i = bag.size(); i-- > 0;) {
        const ZhuangBeiPtr piece = bag[i];
        // The score is tested first, so a piece that is kept is never paid for. A score equal to
        // the limit is kept, as is a piece whose grade pay refuses.
        if (GetZhuangBeiPinFen(*piece) < static_cast<float>(pinFen) && pay(*piece)) {
            EraseAt(bag, i);
        }
    }
    // A sale of nothing is no success.
    GameTip(scene(), bag.size() < before ? "一键出售成功" : "没有可出售的装备");
    refreshBag();
}

void Equi::YiJianZhengLi() {
    auto& bag = GamePlayer(scene()).playerZhuangBeiBeiBaoLanData;
    std::vector<ZhuangBeiPtr> sorted = bag;
    // Stable, so one seed sorts alike with every standard library.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ZhuangBeiPtr& a, const ZhuangBeiPtr& b) {
                         // Quality outranks grade: quality 4 with grade 1 comes before quality 3
                         // with grade 6.
                         if (a->pinZhi != b->pinZhi) {
                             return a->pinZhi > b->pinZhi;
                         }
                         if (a->dengJie != b->dengJie) {
                             return a->dengJie > b->dengJie;
                         }
                         return a->zhuangBeiLeiXing < b->zhuangBeiLeiXing;
                     });
    bag = std::move(sorted);
}

void Equi::ZhuangBeiDaZao() {
    // Tests the stored piece and not the position, so the last opened piece goes to the forge even
    // after the view was closed.
    if (!_data) {
        return;
    }
    DaZao& daZao = scene().get<DaZao>();
    daZao.Show();
    GameClickSound(scene());
    daZao.RefreshPanel(_data);
}

// The piece must not be null. The index is only copied into the cell, not checked against a list.
ZhuangBeiShuJuView Equi::InitImg(int32_t index, const ZhuangBeiPtr& piece, bool hasMarker) const {
    const ZhuangBeiData& data = *piece;
    ZhuangBeiShuJuView cell;
    cell.index = index;
    cell.empty = false;
    cell.icon = "icon/" + std::to_string(data.imageId);
    cell.frame = "icon/" + std::to_string(data.waiKuangId);
    cell.qiangHua = "+" + FormatFloatGeneral(data.zhuangBeiQiangHuaLv);
    cell.qiangHuaShown = data.zhuangBeiQiangHuaLv != 0;
    cell.dengJie = std::to_string(data.dengJie) + "阶";
    // Without the marker the comparison is skipped, which spares scoring the worn pieces.
    cell.pingFenUp = hasMarker && PingFenBiJiao(piece);
    return cell;
}

bool Equi::PingFenBiJiao(const ZhuangBeiPtr& data) const {
    bool slotWorn = false;
    for (const ZhuangBeiPtr& worn : GamePlayer(scene()).playerZhuangBeiLanData) {
        if (worn->zhuangBeiLeiXing != data->zhuangBeiLeiXing) {
            continue;
        }
        slotWorn = true;
        // Strict, so a piece scoring the same as the worn one gets no marker.
        if (GetZhuangBeiPinFen(*worn) < GetZhuangBeiPinFen(*data)) {
            return true;
        }
    }
    return !slotWorn;
}

}  // namespace kelvora
