#pragma once

#include <cstdint>
#include <vector>

#include "core/OrderedMap.h"
#include "core/records/Items.h"
#include "core/records/ValueRecords.h"
#include "core/tables/Tables.h"
#include "engine/Controller.h"
#include "items/ItemViews.h"

namespace kelvora {

class Scene;

// Builds one new material stack from the material table, count 0.
class DiaoLuoCaiLiao {
  public:
    explicit DiaoLuoCaiLiao(const Tables& tables) : tables_(tables) {}
    // An id the table lacks gives a stack with only its type set.
    CaiLiaoData InitAndGet(float id) const;

  private:
    const Tables& tables_;
};

// Materials: drops, bag counting and spending, the detail view.
class CaiLiao : public Controller {
  public:
    explicit CaiLiao(Scene& scene);

    // caiLiaoId -1: one roll of the drop table, cnt of every material won;
    // otherwise adds cnt of that material, making its stack if needed.
    void CaiLiaoGeneration(int32_t caiLiaoId, int32_t cnt);
    // One drop roll tallied into the offline earnings (id → count) instead
    // of the bag.
    void CaiLiaoGenerationForOffline(OrderedMap<float, float>& caiLiaoDict);

    bool GetCurCaiLiaoInBeiBao(float id) const;
    // Adds to every stack of the id; does nothing when there is none.
    void CaiLiaoInBeiBaoADD(float id, int32_t cnt);
    // Removes the stacks whose count is exactly 0.
    void CaiLiaoInBeiBaoClear();
    // Units of the id in the bag, each stack truncated toward zero.
    int64_t GetCaiLiaoQuantity(float caiLiaoId) const;

    // Enhancement stones 40008 … 40012 by level.
    QiangHuaCaiLiaoXiaoHaoData GetQiangHuaCaiLiaoFromBeiBao() const;
    // Spends without checking; callers compare first.
    void XiaoHaoQiangHuaCaiLiaoFromBeiBao(const QiangHuaCaiLiaoXiaoHaoData& cost);
    // Common materials 40001 … 40007 by tier.
    TongYongCaiLiaoXiaoHaoData GetTongYongCaiLiaoFromBeiBao() const;
    // cost[i] of material 40001 + i; a short list spends nothing of the rest.
    void XiaoHaoTongYongCaiLiaoFromBeiBao(const std::vector<float>& cost);

    // The material detail view for the stack at a bag position.
    void ChaKanCaiLiaoXiangQing(int32_t index, const CaiLiaoData& data);
    void CloseXiangQing();

    int32_t caiLiaoIndex() const { return _caiLiaoIndex; }
    const CaiLiaoXiangQingView& xiangQing() const { return xiangQing_; }

  private:
    void add(int32_t id, float cnt);

    int32_t _caiLiaoIndex = -1;
    CaiLiaoXiangQingView xiangQing_;
};

// One material cell of the bag list.
CaiLiaoShuJuView CaiLiaoShuJu(int32_t index, const CaiLiaoData& data);

}  // namespace kelvora
