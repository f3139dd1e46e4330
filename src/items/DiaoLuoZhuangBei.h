#pragma once

#include <cstdint>
#include <vector>

#include "core/records/Items.h"
#include "core/records/PlayerSaveData.h"
#include "core/tables/Tables.h"
#include "engine/Random.h"

namespace kelvora {

class Scene;

// Builds one piece of equipment from the design tables and random rolls.
// Made afresh for each piece; the finished piece belongs to the caller.
class DiaoLuoZhuangBei {
  public:
    DiaoLuoZhuangBei(const Tables& tables, const PlayerSaveData& player, Random& random);
    // Reads the tables, the player record and the random source of a scene.
    explicit DiaoLuoZhuangBei(const Scene& scene);

    // -1 for either argument rolls it from the tables.
    ZhuangBeiPtr InitAndGet(int32_t dengJie, int32_t pinZhi);

    // Index of the first entry with r <= entry for one draw r; -1 if none.
    int32_t GetShuZhi(const std::vector<float>& list);
    // One affix id from the affix chances; -1 if every threshold is below
    // the draw.
    int32_t GetExtCiTiaoId();
    // One affix amount from a grade row's range for the affix; 0 for ids
    // without a range.
    float GetExtCiTiaoValue(float id, const ZhuangBeiDengJieXiangGuanData& row);

    ZhuangBeiPtr zhuangBeiData;

  private:
    int32_t ChuanDaiWeiZhi();
    int32_t DengJie(int32_t dengJie);
    int32_t PinZhi(int32_t pinZhi);
    void PinZhiXiangGuan();
    void DengJieXiangGuan();
    int32_t RandGuDingShuXingId(int32_t slot);

    const Tables& tables_;
    const PlayerSaveData& player_;
    Random& random_;
};

// The fixed attribute ids a wear slot can give, in the order of the roll
// (the first for r <= 0.5). Slot 4 lists hit rate before dodge rate.
std::vector<int32_t> GuDingShuXingIdsOfSlot(int32_t slot);

}  // namespace kelvora
