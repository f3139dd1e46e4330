#pragma once

#include <array>
#include <cstdint>

#include "core/records/Items.h"
#include "engine/Controller.h"
#include "items/ItemViews.h"

namespace kelvora {

class Scene;

// Equipment: drops, the detail view's operations, the score and the cells.
// Pieces move between the bag and the worn list by reference.
class Equi : public Controller {
  public:
    explicit Equi(Scene& scene);
    void Start() override;

    // One drop chance after a victory; pinZhi is the beaten monster's
    // quality (3 = boss). Returns the piece added to the bag, or nullptr.
    ZhuangBeiPtr EquiGeneration(int32_t pinZhi);
    // One drop chance during offline earnings; a piece won adds 1 to equiNumb.
    ZhuangBeiPtr EquiGenerationForOffline(int32_t& equiNumb);
    // `chances` offline drop chances at once: the same pieces in
    // distribution, one draw per piece won instead of one per chance.
    void EquiGenerationForOffline(int32_t& equiNumb, int64_t chances);

    float GetZhuangBeiPinFen(const ZhuangBeiData& data) const;

    // Opens the detail view; index is a bag position for a bag piece and a
    // worn-list position for a worn piece.
    void ChaKanZhuangBeiXiangQing(int32_t index, const ZhuangBeiPtr& data);
    void CloseXiangQing();
    void ChuanShangZhuangBei();
    void XieXiaZhuangBei();
    void TiHuanZhuangBei();
    void ChuShouZhuangBei();
    void ZhuangBeiDaZao();
    // Sells every bag piece scoring strictly below pinFen.
    void YiJianChuShou(int32_t pinFen);
    // Higher quality, then higher grade, then lower slot first.
    void YiJianZhengLi();

    // A cell of the bag list or of a worn slot; the score-up marker only for
    // bag cells.
    ZhuangBeiShuJuView InitImg(int32_t index, const ZhuangBeiPtr& data, bool hasMarker) const;
    // True when no worn piece has this slot or the worn one scores lower.
    bool PingFenBiJiao(const ZhuangBeiPtr& data) const;

    int32_t zhuangBeiIndex() const { return _zhuangBeiIndex; }
    const ZhuangBeiPtr& data() const { return _data; }
    const ZhuangBeiXiangQingView& xiangQing() const { return xiangQing_; }

    float _diaoZhuangBeiDeGaiLv = 0.01F;
    std::array<int32_t, 7> chuShouKey{};
    std::array<int32_t, 7> chuShouValue{};

  private:
    ZhuangBeiPtr newPiece(int32_t dengJie, int32_t pinZhi);
    bool bagFull() const;
    ZhuangBeiPtr offlinePiece(int32_t& equiNumb);
    // Pays a sold piece out; false for a grade outside 0 … 6.
    bool pay(const ZhuangBeiData& piece);
    void refreshBag();
    ZhuangBeiPtr bagPiece(int32_t index) const;
    // The open piece's position in that list, found by identity, or -1: a
    // stale view whose position now names another piece acts on none.
    int32_t openIn(const std::vector<ZhuangBeiPtr>& list) const;
    // Swaps the bag piece at that position with the worn piece of its slot.
    void replace(int32_t bagIndex);

    int32_t _zhuangBeiIndex = -1;
    ZhuangBeiPtr _data;
    ZhuangBeiXiangQingView xiangQing_;
};

}  // namespace kelvora
