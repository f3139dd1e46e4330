#pragma once

#include <cstdint>

#include "core/records/Items.h"
#include "core/tables/Tables.h"

namespace kelvora {

// The last grade row of a slot and grade, or nullptr.
const ZhuangBeiDengJieXiangGuanData* FindDengJieRow(const Tables& tables, int32_t slot,
                                                    float dengJie);
// The forge's growth row: the last row of the slot and grade whose fixed
// attribute is the piece's, else the last row of the slot and grade, else
// nullptr.
const ZhuangBeiDengJieXiangGuanData* FindGrowthRow(const Tables& tables, int32_t slot,
                                                   float dengJie, int32_t guDingShuXingId);

// The equipment score, 0 to 100 (no lower clamp).
float GetZhuangBeiPinFen(const Tables& tables, const ZhuangBeiData& data);

}  // namespace kelvora
